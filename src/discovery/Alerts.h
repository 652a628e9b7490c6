#pragma once
// Application-modal alerts: a message, an informative text, buttons and a
// style; the answer is the button the user chose.

#include <QString>
#include <QStringList>

namespace zeph::discovery {

enum class AlertStyle { Warning, Informational };

struct Alert {
    QString message;
    QString informativeText;  // "\r" breaks the line
    QStringList buttons;      // in order; the first is the default
    AlertStyle style = AlertStyle::Warning;

    // One button: "Close" for refusals, "OK" for invalid input.
    static Alert refusal(const QString& message, const QString& informativeText = {},
                         const QString& button = QStringLiteral("Close")) {
        return {message, informativeText, {button}, AlertStyle::Warning};
    }
    // "Cancel" (first, the default) and "OK"; only "OK" proceeds.
    static Alert confirmation(const QString& message, const QString& informativeText) {
        return {message, informativeText, {QStringLiteral("Cancel"), QStringLiteral("OK")},
                AlertStyle::Warning};
    }

    bool operator==(const Alert&) const = default;
};

class Alerts {
public:
    virtual ~Alerts() = default;

    // Shows the alert until the user answers; returns the chosen button's index.
    virtual int run(const Alert& alert) = 0;

    QString ask(const Alert& alert) { return alert.buttons.value(run(alert)); }
    bool confirm(const QString& message, const QString& informativeText) {
        return ask(Alert::confirmation(message, informativeText)) == QStringLiteral("OK");
    }
};

}  // namespace zeph::discovery
