/*
 * Builds a form of optional settings for several nodes at once and turns the ticked rows into one
 * ManyNodeChange. The constructor picks the rows from the offer's family and its extended flag;
 * addField and addPopUp create them through addRow, which records each in m_settings with a store
 * function that writes its value into a change. Ticking or typing recolours a number field through
 * markField. Apply runs change(), which reads the rows again, and the dialogue closes only if that
 * gives a change; otherwise the reason appears in the refusal label.
 */
#include "ui/ApplyToSelectedDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/ManyNodeWrite.h"
#include "panels/ControlValues.h"
#include "panels/DmxPortPanel.h"
#include "panels/FieldValidation.h"
#include "panels/PanelWidgets.h"
#include "panels/PixelOutputPanel.h"

namespace zeph::ui {

using commands::FailSafe;
using commands::ManyNodeChange;
using panels::DmxPortPanel;

namespace {

// Names beyond this many are only counted: eight nodes give six names and "and 2 more".
constexpr int kNamesShown = 6;
// The pop-ups' items: (title, tag).
using Items = QList<std::pair<QString, int>>;

QComboBox* popUpOf(QWidget* parent, const QString& name, const Items& items) {
    QComboBox* popUp = panels::makeCombo(parent, name);
    for (const auto& [title, tag] : items) popUp->addItem(title, tag);
    return popUp;
}

QString namesText(const commands::ChangeOffer& offer, const QStringList& nodes) {
    const QString kind =
        offer.family == commands::NodeFamily::Pixel
            ? (nodes.size() == 1 ? QObject::tr("pixel controller")
                                 : QObject::tr("pixel controllers"))
            : (nodes.size() == 1 ? QObject::tr("DMX node") : QObject::tr("DMX nodes"));
    QStringList shown = nodes.mid(0, kNamesShown);
    if (nodes.size() > kNamesShown)
        shown << QObject::tr("and %1 more").arg(nodes.size() - kNamesShown);
    // The count is filled in first and the two strings together afterwards, so a node name that
    // contains "%1" is not taken for a placeholder.
    return QObject::tr("Each of %1 %2 gets its own record with only the ticked settings changed, "
                       "and is read back: %3.")
        .arg(nodes.size())
        .arg(kind, shown.join(QStringLiteral(", ")));
}

}  // namespace

ApplyToSelectedDialog::ApplyToSelectedDialog(const commands::ChangeOffer& offer,
                                             const QStringList& nodes, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("applyToSelectedDialog"));
    setWindowTitle(tr("Apply To Selected"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        panels::makeLabel(this, QStringLiteral("applyToSelectedNodes"), namesText(offer, nodes));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);

    if (offer.family == commands::NodeFamily::Dmx) {
        // The store functions capture nothing, as Setting keeps them as plain function pointers.
        // They run only for ticked rows, so choosing HTP with the tick set stores false, while an
        // unticked row stores nothing.
        addPopUp(QStringLiteral("mergeMode"), tr("Merge mode"),
                 popUpOf(this, QStringLiteral("mergeModeValue"), {{tr("HTP"), 0}, {tr("LTP"), 1}}),
                 [](ManyNodeChange& c, int v) { c.mergeLtp = v == 1; });
        addField(QStringLiteral("updateRate"), tr("Update rate"), DmxPortPanel::kUpdateRateMin,
                 DmxPortPanel::kUpdateRateMax, tr("Hz"),
                 [](ManyNodeChange& c, int v) { c.updateRate = v; });
        // Fail-safe, and the IGMP report period further down, are offered only when the offer is
        // marked extended.
        if (offer.extended) {
            addPopUp(QStringLiteral("failSafe"), tr("Fail-safe"),
                     popUpOf(this, QStringLiteral("failSafeValue"),
                             {{tr("Hold last look"), static_cast<int>(FailSafe::Hold)},
                              {tr("All outputs zero"), static_cast<int>(FailSafe::Zero)},
                              {tr("All outputs full"), static_cast<int>(FailSafe::Full)},
                              {tr("Snapshot scene"), static_cast<int>(FailSafe::Snapshot)}}),
                     [](ManyNodeChange& c, int v) { c.failSafe = static_cast<FailSafe>(v); });
        }
        addField(QStringLiteral("discoveryPeriod"), tr("RDM discovery period"),
                 DmxPortPanel::kDiscoveryMin, DmxPortPanel::kDiscoveryMaxPeriod,
                 tr("s (not on sACN inputs)"),
                 [](ManyNodeChange& c, int v) { c.discoveryPeriod = v; });
        addField(QStringLiteral("packetSpacing"), tr("RDM packet spacing"),
                 DmxPortPanel::kPacketSpacingMin, DmxPortPanel::kPacketSpacingMax,
                 tr("× 0.05 s (not on sACN inputs)"),
                 [](ManyNodeChange& c, int v) { c.packetSpacing = v; });
        addPopUp(
            QStringLiteral("networkMode"), tr("Network mode"),
            popUpOf(this, QStringLiteral("networkModeValue"), {{tr("Static"), 0}, {tr("DHCP"), 1}}),
            [](ManyNodeChange& c, int v) { c.dhcp = v == 1; });
        if (offer.extended) {
            addField(QStringLiteral("unsolicitedPeriod"), tr("Unsolicited IGMP report"), 5, 255,
                     tr("s (0: none)"), [](ManyNodeChange& c, int v) { c.unsolicitedPeriod = v; });
            // This must directly follow its addField, since last() is the row just added. The
            // field then accepts 0 and 5 to 255, but refuses 3.
            m_settings.last().zeroAllowed = true;
        }
    } else {
        // These two lists are filled by PixelOutputPanel itself, so the tags passed to the store
        // functions are the ones that panel gives its items.
        auto* pixelType = panels::makeCombo(this, QStringLiteral("pixelTypeValue"));
        panels::PixelOutputPanel::addPixelTypes(pixelType);
        addPopUp(QStringLiteral("pixelType"), tr("Pixel type"), pixelType,
                 [](ManyNodeChange& c, int v) { c.pixelType = v; });
        auto* colourOrder = panels::makeCombo(this, QStringLiteral("colourOrderValue"));
        panels::PixelOutputPanel::addColourOrders(colourOrder);
        addPopUp(QStringLiteral("colourOrder"), tr("Colour order"), colourOrder,
                 [](ManyNodeChange& c, int v) { c.colourOrder = v; });
        addField(QStringLiteral("pixelCount"), tr("Pixel count"), 0, 2048, tr("per output"),
                 [](ManyNodeChange& c, int v) { c.pixelCount = v; });
        addField(QStringLiteral("nullPixels"), tr("Null pixels"), 0, 16, tr("per output"),
                 [](ManyNodeChange& c, int v) { c.nullPixels = v; });
        addField(QStringLiteral("outputRate"), tr("Output rate"),
                 panels::PixelOutputPanel::kByteMin, panels::PixelOutputPanel::kByteMax, tr("Hz"),
                 [](ManyNodeChange& c, int v) { c.outputRate = v; });
    }
    // Both families end with this row; only the unit text differs.
    addField(QStringLiteral("firstUniverse"), tr("Universes from"), 1,
             commands::ManyNodeWrite::kLastUniverse,
             offer.family == commands::NodeFamily::Pixel
                 ? tr("one per output (1 to 4), in the table's order")
                 : tr("one per port, in the table's order"),
             [](ManyNodeChange& c, int v) { c.firstUniverse = v; });

    m_refusal = panels::makeLabel(this, QStringLiteral("applyToSelectedRefusal"), QString());
    m_refusal->setWordWrap(true);
    QPalette red = m_refusal->palette();
    // The invalid colour serves as a field background in markField; it is darkened here so that it
    // can be read as text.
    red.setColor(QPalette::WindowText, panels::FieldValidation::invalidColour().darker(130));
    m_refusal->setPalette(red);
    m_refusal->hide();
    layout->addWidget(m_refusal);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_apply = buttons->addButton(tr("Apply"), QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("applyToSelectedApply"));
    // The button is not wired straight to accept(): change() has to yield something first, and
    // when it does not, it has already put the reason into the refusal label and the dialogue
    // stays open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (change()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Adds the parts that both kinds of row share and returns the stored entry for the caller to
// complete. The reference is good only until the next row is appended, because the list may then
// move its elements.
ApplyToSelectedDialog::Setting& ApplyToSelectedDialog::addRow(const QString& name,
                                                              const QString& caption,
                                                              QWidget* value, const QString& unit) {
    const int row = m_grid->rowCount();
    Setting setting;
    // The colon belongs to the tick's text, and change() cuts it off again when it quotes the
    // caption.
    setting.tick =
        panels::makeCheck(this, name + QStringLiteral("Tick"), caption + QLatin1Char(':'));
    // The value starts disabled to match the unticked box; from then on the toggled signal keeps
    // the two in step.
    value->setEnabled(false);
    connect(setting.tick, &QCheckBox::toggled, value, &QWidget::setEnabled);
    m_grid->addWidget(setting.tick, row, 0);
    m_grid->addWidget(value, row, 1);
    if (!unit.isEmpty()) m_grid->addWidget(new QLabel(unit, this), row, 2);
    m_settings.append(setting);
    return m_settings.last();
}

void ApplyToSelectedDialog::addField(const QString& name, const QString& caption, int min, int max,
                                     const QString& unit, void (*store)(ManyNodeChange&, int)) {
    QLineEdit* field = panels::makeField(this, name + QStringLiteral("Value"), 6);
    Setting& setting = addRow(name, caption, field, unit);
    setting.field = field;
    setting.min = min;
    setting.max = max;
    setting.store = store;
    // The handlers keep the row's index and not the reference, which later appends to m_settings
    // could leave dangling.
    const int index = static_cast<int>(m_settings.size()) - 1;
    // textEdited covers typing only. Toggling the tick is connected as well, because an unticked
    // field has to lose its colour and a newly ticked one has to gain it.
    connect(field, &QLineEdit::textEdited, this, [this, index] { markField(m_settings[index]); });
    connect(setting.tick, &QCheckBox::toggled, this,
            [this, index] { markField(m_settings[index]); });
}

void ApplyToSelectedDialog::addPopUp(const QString& name, const QString& caption, QComboBox* popUp,
                                     void (*store)(ManyNodeChange&, int)) {
    popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only popUp is set and field stays null; change() tells the two kinds of row apart by this.
    Setting& setting = addRow(name, caption, popUp, QString());
    setting.popUp = popUp;
    setting.store = store;
}

// Works on number rows only, as it reads the field without testing it. Empty text, "12a" or a
// number too large for int fails in toInt and is refused; spaces around the number are allowed.
bool ApplyToSelectedDialog::accepts(const Setting& setting) {
    bool number = false;
    const int value = setting.field->text().trimmed().toInt(&number);
    return number &&
           ((value >= setting.min && value <= setting.max) || (setting.zeroAllowed && value == 0));
}

void ApplyToSelectedDialog::markField(const Setting& setting) {
    if (!setting.tick->isChecked()) {
        // An unticked setting is not going to be sent, so its field shows the normal background
        // whatever it holds.
        panels::setBackground(setting.field, palette().color(QPalette::Base));
        return;
    }
    panels::setBackground(setting.field, accepts(setting)
                                             ? panels::FieldValidation::validColour()
                                             : panels::FieldValidation::invalidColour());
}

// Collects the ticked rows. It goes through them all before deciding, so that one refusal names
// every red field and not just the first. Stored values are dropped with the local change when
// anything is refused.
std::optional<ManyNodeChange> ApplyToSelectedDialog::change() {
    ManyNodeChange change;
    QStringList red;
    for (const Setting& setting : m_settings) {
        if (!setting.tick->isChecked()) continue;
        if (setting.popUp) {
            // A pop-up offers only valid items, so its tag is stored without a range check.
            setting.store(change, panels::selectedTag(setting.popUp));
            continue;
        }
        // Coloured again here because textEdited is not sent when a field's text is set by code,
        // and the refusal speaks of fields shown in red.
        markField(setting);
        if (!accepts(setting)) {
            const QString allowed = setting.zeroAllowed
                                        ? tr("0, or %1 to %2").arg(setting.min).arg(setting.max)
                                        : tr("%1 to %2").arg(setting.min).arg(setting.max);
            // A pixel count of 3000 gives: Pixel count "3000" (allowed: 0 to 2048).
            red << tr("%1 \"%2\" (allowed: %3)")
                       .arg(setting.tick->text().chopped(1), setting.field->text(), allowed);
            continue;
        }
        setting.store(change, setting.field->text().trimmed().toInt());
    }
    QString why;
    // Red fields are looked at first: if only red fields are ticked, nothing has been stored
    // either, and the hint to tick something would mislead.
    if (!red.isEmpty()) {
        why = tr("These settings are shown in red and cannot be sent as typed: %1.")
                  .arg(red.join(QStringLiteral("; ")));
    } else if (change.isEmpty()) {
        why = tr("Tick the settings to change.");
    }
    panels::setText(m_refusal, why);
    // The label is updated on success too, so an earlier refusal disappears.
    m_refusal->setVisible(!why.isEmpty());
    if (!why.isEmpty()) return std::nullopt;
    return change;
}

}  // namespace zeph::ui
