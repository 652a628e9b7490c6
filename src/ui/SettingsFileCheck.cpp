#include "SettingsFileCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

namespace zeph::ui {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isBreak(char c) { return c == '\n' || c == '\r'; }

// One line as IniFormat reads it: [start, end) of the text, and where its
// first unquoted `=` is (-1: none).
struct IniLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
};

// The line from `pos` on, moving `pos` past it; none at the end of the text.
std::optional<IniLine> nextIniLine(QByteArrayView text, qsizetype& pos) {
    const qsizetype size = text.size();
    IniLine line{pos, pos, -1};
    while (line.start < size && isBlank(text[line.start])) ++line.start;
    bool quoted = false;
    qsizetype i = line.start;
    while (i < size) {
        const char c = text[i++];
        if (c == '=' && !quoted && line.equals < 0) {
            line.equals = i - 1;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i < size) {
            const char escaped = text[i++];
            // The escaped break of a continued value may be a two-byte one.
            if (i < size && isBreak(escaped) && isBreak(text[i]) && escaped != text[i]) ++i;
        } else if (c == ';' && i == line.start + 1) {  // a comment line
            while (i < size && !isBreak(text[i])) ++i;
            while (i < size && isBlank(text[i])) ++i;
            line.start = i;
        } else if ((isBreak(c) || c == ';') && !quoted) {
            --i;
            break;
        }
    }
    pos = line.end = i;
    if (line.end <= line.start) return std::nullopt;
    return line;
}

bool isReadable(QByteArrayView line, bool hasEquals) {
    if (line.startsWith('[')) return line.contains(']');
    return hasEquals || line.startsWith('#');
}

// Counts line breaks (LF, CRLF or a lone CR) up to a position, moving on.
struct LineCounter {
    QByteArrayView text;
    qsizetype counted = 0;
    int line = 1;
    int lineAt(qsizetype pos) {
        for (; counted < pos; ++counted) {
            const char c = text[counted];
            const bool crlf = c == '\r' && counted + 1 < text.size() && text[counted + 1] == '\n';
            if (c == '\n' || (c == '\r' && !crlf)) ++line;
        }
        return line;
    }
};

QString whyNotText(QByteArrayView text) {
    if (text.contains('\0')) return QStringLiteral("it holds NUL bytes");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(text);  // decoding is what sets hasError()
    return utf8.hasError() ? QStringLiteral("it is not UTF-8 text") : QString();
}

// Whether a save can replace the file: QSettings opens it for writing first,
// then writes a new file in its folder and renames it over the old one.
bool canSaveTo(const QString& path) {
    const QFileInfo file(path);
    QFileInfo folder(file.absolutePath());
    while (!folder.exists()) folder = QFileInfo(folder.absolutePath());  // "/" exists
    return folder.isDir() && folder.isWritable() && (!file.exists() || file.isWritable());
}

// The first of `<path>.bad`, `<path>.bad.1`… that names nothing.
QString freeKeepName(const QString& path) {
    for (int n = 0;; ++n) {
        const QString name = path + QStringLiteral(".bad") +
                             (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        const QFileInfo taken(name);
        if (!taken.exists() && !taken.isSymLink()) return name;
    }
}

enum class Keep { Move, Copy };

void keepAside(SettingsFileCheck& check, Keep how) {
    QFile file(check.path);
    check.keptAs = freeKeepName(check.path);
    const bool kept = how == Keep::Move ? file.rename(check.keptAs) : file.copy(check.keptAs);
    if (!kept) check.keepFailure = file.errorString();
}

}  // namespace

IniTextCheck checkIniText(QByteArrayView text) {
    IniTextCheck check{whyNotText(text), {}};
    if (text.startsWith("\xef\xbb\xbf")) text = text.sliced(3);  // a UTF-8 byte order mark
    LineCounter counter{text};
    qsizetype pos = 0;
    while (const std::optional<IniLine> line = nextIniLine(text, pos)) {
        const QByteArrayView content = text.sliced(line->start, line->end - line->start);
        if (!isReadable(content, line->equals >= 0))
            check.unreadableLines << counter.lineAt(line->start);
    }
    return check;
}

SettingsFileCheck checkSettingsFile(const QString& path) {
    SettingsFileCheck check(path);
    QFile file(path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            const IniTextCheck text = checkIniText(file.readAll());
            check.cannotRead = text.notText;
            if (check.cannotRead.isEmpty()) check.unreadableLines = text.unreadableLines;
        } else {
            check.cannotRead = file.errorString();
        }
    }
    file.close();
    if (!check.cannotRead.isEmpty()) keepAside(check, Keep::Move);
    check.writable = canSaveTo(path);
    if (check.cannotRead.isEmpty() && !check.unreadableLines.isEmpty() && check.writable)
        keepAside(check, Keep::Copy);
    // A file that could not be kept is not replaced either.
    if (!check.keepFailure.isEmpty()) check.writable = false;
    return check;
}

}  // namespace zeph::ui
