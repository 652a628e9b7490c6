/*
 * Reads and writes the program's QSettings store and words the single problem text about it. The
 * check of the file, the write guard and the RDM source UID each give a result, and
 * settingsFileProblem joins these into the text that an AppSettingsFile keeps. Later saves go
 * through AppSettingsFile::save, which opens the store afresh each time and extends that text when
 * a write fails. The window layout is stored together with the table's column identifiers, so that
 * restoreWindowLayout can tell whether the saved header state still fits the table or has to be
 * carried over column by column.
 */
#include "AppSettings.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>

#include "discovery/NodeList.h"
#include "protocol/WriteGuard.h"
#include "ui/MainWindow.h"

namespace zeph::ui {

namespace {

// These joins run at static initialisation; they can rely on kWindowLayoutGroup because it is an
// inline constant defined earlier, in the header.
const QString kGeometryKey = kWindowLayoutGroup + QStringLiteral("/geometry");
const QString kSplitterKey = kWindowLayoutGroup + QStringLiteral("/nodeColumn");
const QString kNodeTableKey = kWindowLayoutGroup + QStringLiteral("/nodeTable");
const QString kNodeColumnsKey = kWindowLayoutGroup + QStringLiteral("/nodeTableColumns");
const QString kNodeColumnIdsKey = kWindowLayoutGroup + QStringLiteral("/nodeTableColumnIds");

// The table's columns in the layouts saved before their identifiers were.
const QStringList kUnnamedColumns{
    QStringLiteral("ipAddress"), QStringLiteral("deviceName"), QStringLiteral("model"),
    QStringLiteral("firmwareVersion"), QStringLiteral("macAddress"), QStringLiteral("universes"),
    QStringLiteral("lastSeen")};

// The identifiers of the header's columns; none when a column has none.
QStringList columnIds(const QHeaderView& header) {
    QStringList ids;
    if (!header.model()) return ids;
    for (int column = 0; column < header.count(); ++column) {
        const QString id = header.model()
                               ->headerData(column, Qt::Horizontal,
                                            discovery::NodeList::kColumnIdentifierRole)
                               .toString();
        // A list with a gap would shift the later identifiers onto wrong columns, so one missing
        // identifier empties it. A layout saved that way is later matched by its column count.
        if (id.isEmpty()) return {};
        ids << id;
    }
    return ids;
}

// A stored header of other columns: each column found by its identifier
// takes its width, hidden state and sort; new columns keep theirs.
void restoreByIdentifier(QHeaderView& header, const QStringList& ids, const QStringList& storedIds,
                         const QByteArray& state) {
    // The saved state describes sections by position, so it is loaded into a scratch header with
    // as many columns as were saved and read from there. The model is declared first so that it
    // outlives the header using it.
    QStandardItemModel storedColumns(0, static_cast<int>(storedIds.size()));
    QHeaderView stored(Qt::Horizontal);
    stored.setModel(&storedColumns);
    if (!stored.restoreState(state)) return;
    for (int from = 0; from < storedIds.size(); ++from) {
        // With stored identifiers (model, macAddress) and present ones (macAddress, universes,
        // model), from 0 goes to 2 and from 1 goes to 0. A column the table no longer has gives -1
        // and is skipped.
        const int to = static_cast<int>(ids.indexOf(storedIds[from]));
        if (to < 0) continue;
        header.resizeSection(to, stored.sectionSize(from));
        header.setSectionHidden(to, stored.isSectionHidden(from));
    }
    // value() gives an empty string when the sort section lies outside the stored list. columnIds
    // lets no empty identifier through, so indexOf then gives -1 and the present sort stays.
    const int sorted = static_cast<int>(ids.indexOf(storedIds.value(stored.sortIndicatorSection())));
    if (sorted >= 0) header.setSortIndicator(sorted, stored.sortIndicatorOrder());
}

const QString kProblemSeparator = QStringLiteral(". ");

// IniFormat text: on Unix other than Apple's, the native format is too.
bool isIniFile(const QSettings& settings) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (settings.format() == QSettings::NativeFormat) return true;
#endif
    return settings.format() == QSettings::IniFormat;
}

QString notWrittenProblem(const QString& path) {
    return QStringLiteral("The settings file %1 cannot be written; the window layout and Keep "
                          "Polling will not be kept")
        .arg(path);
}

// A file kept beside the settings file, by its name alone.
QString besideName(const QString& path) { return QFileInfo(path).fileName(); }

QString cannotReadProblem(const SettingsFileCheck& check) {
    // keptAs is used in both cases: as the name the file now has, or as the name the failed move
    // was to give it. An empty keepFailure means the move worked.
    const QString kept =
        check.keepFailure.isEmpty()
            ? QStringLiteral("it is kept as %1 beside it and").arg(besideName(check.keptAs))
            : QStringLiteral("it cannot be moved to %1 beside it (%2) and is left as it is;")
                  .arg(besideName(check.keptAs), check.keepFailure);
    // One arg call fills all three places in a single pass, so a "%1" inside the path or the
    // reason is not taken for a placeholder.
    return QStringLiteral("The settings file %1 cannot be read (%2); %3 the built-in settings "
                          "are in use")
        .arg(check.path, check.cannotRead, kept);
}

// "Line 3", "Lines 3 and 7", "Lines 1, 2, 3, 4, 5 and 9 more".
QString lineNames(const QList<int>& lines) {
    // The list must hold at least one line, which settingsFileProblem sees to; with none, takeLast
    // below would have nothing to take.
    constexpr qsizetype kNamed = 5;
    QStringList named;
    for (qsizetype i = 0; i < std::min(lines.size(), kNamed); ++i)
        named << QString::number(lines[i]);
    if (lines.size() == 1) return QStringLiteral("Line ") + named.first();
    const QString last = lines.size() > kNamed
                             ? QStringLiteral("%1 more").arg(lines.size() - kNamed)
                             : named.takeLast();
    return QStringLiteral("Lines %1 and %2").arg(named.join(QStringLiteral(", ")), last);
}

QString unreadableLinesProblem(const SettingsFileCheck& check) {
    QString text = QStringLiteral("%1 of the settings file %2 cannot be read and %3 left out; the "
                                  "settings on its other lines are in use")
                       .arg(lineNames(check.unreadableLines), check.path,
                            check.unreadableLines.size() == 1 ? QStringLiteral("is")
                                                              : QStringLiteral("are"));
    // An empty keptAs means there is no copy to name, so the sentence ends here.
    if (check.keptAs.isEmpty()) return text;
    return text + (check.keepFailure.isEmpty()
                       ? QStringLiteral("; the file as it was is kept as %1 beside it")
                             .arg(besideName(check.keptAs))
                       : QStringLiteral("; it cannot be copied to %1 beside it (%2)")
                             .arg(besideName(check.keptAs), check.keepFailure));
}

}  // namespace

void saveWindowLayout(QSettings& settings, const MainWindow& window) {
    settings.setValue(kGeometryKey, window.saveGeometry());
    settings.setValue(kSplitterKey, window.openSplitState());
    const QHeaderView* header = window.deviceTable()->horizontalHeader();
    // The state knows its sections by position only. The count and the identifiers saved with it
    // tell a later restore which columns those positions stood for.
    settings.setValue(kNodeTableKey, header->saveState());
    settings.setValue(kNodeColumnsKey, header->count());
    settings.setValue(kNodeColumnIdsKey, columnIds(*header));
}

void restoreWindowLayout(const QSettings& settings, MainWindow& window) {
    // Each restore checks what it is given and ignores what it cannot use.
    window.restoreGeometry(settings.value(kGeometryKey).toByteArray());
    window.restoreOpenSplitState(settings.value(kSplitterKey).toByteArray());
    // The table's columns as they were when they are the same columns, else
    // by identifier.
    QHeaderView* header = window.deviceTable()->horizontalHeader();
    const QByteArray state = settings.value(kNodeTableKey).toByteArray();
    const int count = settings.value(kNodeColumnsKey).toInt();
    const QStringList ids = columnIds(*header);
    QStringList storedIds = settings.value(kNodeColumnIdsKey).toStringList();
    // A layout without identifiers is read as the old seven columns only when its count is seven
    // and the table still has an ipAddress column; otherwise the list stays empty.
    if (storedIds.isEmpty() && count == kUnnamedColumns.size() && ids.contains(kUnnamedColumns.front()))
        storedIds = kUnnamedColumns;
    // The whole state, column order included, goes back only onto the same columns in the same
    // sequence; without identifiers an equal count has to do. With nothing stored, count is 0 and
    // the list is empty, so a table with columns takes the second branch, where restoreState
    // refuses the empty state and nothing changes.
    if (storedIds.isEmpty() ? count == header->count() : storedIds == ids) {
        header->restoreState(state);
    } else if (storedIds.size() == count) {
        restoreByIdentifier(*header, ids, storedIds, state);
    }
}

bool keepPollingSetting(const QSettings& settings) {
    return settings.value(kKeepPollingKey, true).toBool();
}

GuardSetting applyWriteGuardSetting(const QSettings& settings) {
    // Absent is kept apart from Invalid because settingsFileProblem speaks only of the latter.
    if (!settings.contains(kWriteGuardKey)) return GuardSetting::Absent;
    const auto value =
        protocol::WriteGuard::parseHex(settings.value(kWriteGuardKey).toString().toStdString());
    if (!value) return GuardSetting::Invalid;
    protocol::WriteGuard::replace(*value);
    return GuardSetting::Applied;
}

SettingsFileCheck checkSettingsFile(const QSettings& settings) {
    // The string passed in the line after this one selects the overload that takes a path, so the
    // function does not call itself.
    if (!isIniFile(settings)) return SettingsFileCheck(settings.fileName());
    return checkSettingsFile(settings.fileName());
}

SourceUidSetting sourceUidSetting(const QSettings& settings) {
    if (!settings.contains(kRdmSourceUidKey)) return {};
    const auto uid =
        protocol::RdmUid::parse(settings.value(kRdmSourceUidKey).toString().toStdString());
    // A broadcast UID addresses many receivers and cannot stand for one sender, so it is refused
    // although it parses.
    if (!uid || uid->isBroadcast()) return {std::nullopt, true};
    return {uid, false};
}

QString settingsFileProblem(const SettingsFileCheck& check, GuardSetting guard,
                            bool sourceUidInvalid) {
    QStringList problems;
    if (!check.cannotRead.isEmpty()) problems << cannotReadProblem(check);
    if (!check.unreadableLines.isEmpty()) problems << unreadableLinesProblem(check);
    if (guard == GuardSetting::Invalid) {
        problems << QStringLiteral("%1 in the settings file %2 is not 32 hexadecimal digits; the "
                                   "built-in write guard is in use")
                        .arg(kWriteGuardKey, check.path);
    }
    if (sourceUidInvalid) {
        problems << QStringLiteral("%1 in the settings file %2 is not an RDM UID such as "
                                   "7FF0:0A4D0001; the one made from the interface's MAC "
                                   "address is in use")
                        .arg(kRdmSourceUidKey, check.path);
    }
    if (!check.writable) problems << notWrittenProblem(check.path);
    // The parts carry no full stop of their own, as the separator supplies it between them. No
    // parts give an empty string, which AppSettingsFile reads as no problem.
    return problems.join(kProblemSeparator);
}

AppSettingsFile::AppSettingsFile(const QSettings& settings, const SettingsFileCheck& check,
                                 GuardSetting guard, bool sourceUidInvalid)
    : m_path(settings.fileName()),
      m_format(settings.format()),
      m_writable(check.writable),
      m_problem(settingsFileProblem(check, guard, sourceUidInvalid)) {}

void AppSettingsFile::showProblemOn(Show show) {
    m_show = std::move(show);
    if (!m_problem.isEmpty()) m_show(m_problem);
}

void AppSettingsFile::save(const std::function<void(QSettings&)>& write) {
    if (!m_writable) return;
    // The store is opened for this save alone, from the path and format copied at construction, so
    // the QSettings given to the constructor need not live on.
    QSettings settings(m_path, m_format);
    write(settings);
    // QSettings may hold changes back, so status() can tell of a failed write only after sync().
    settings.sync();
    // Only the first failure extends the text. Later saves still try to write, but a further
    // failure adds nothing.
    if (settings.status() != QSettings::AccessError || m_saveFailed) return;
    m_saveFailed = true;
    if (!m_problem.isEmpty()) m_problem += kProblemSeparator;
    m_problem += notWrittenProblem(m_path);
    // Before showProblemOn has been called there is nobody to tell; the longer text waits in
    // m_problem and is shown by that call.
    if (m_show) m_show(m_problem);
}

}  // namespace zeph::ui
