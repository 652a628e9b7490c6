#include "panels/FieldValidation.h"

#include <QLineEdit>
#include <QStringView>
#include <vector>

#include "panels/ControlValues.h"

namespace zeph::panels {

namespace {

// Names base1 .. baseN with an optional tail: ("universe", 4, "Text").
QStringList numbered(const char* base, int count, const char* tail = "") {
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names << QString::fromLatin1(base) + QString::number(i) + QString::fromLatin1(tail);
    }
    return names;
}

// The first maxChars characters (whole code points) of text.
QString cut(const QString& text, int maxChars) {
    qsizetype end = 0;
    for (int chars = 0; end < text.size() && chars < maxChars; ++chars) {
        end += (text[end].isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
    }
    return text.left(end);
}

bool isValid(const QString& text, int min, int max) {
    if (text.isEmpty()) return false;
    long long value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c.unicode() - u'0');
        if (value > max) return false;
    }
    return value >= min;
}

}  // namespace

FieldValidation::FieldValidation(discovery::Controls& controls, SelectedModel selectedModel,
                                 QObject* parent)
    : QObject(parent), m_controls(controls), m_selectedModel(std::move(selectedModel)) {
    for (int p = 0; p < 4; ++p) {
        const QString n = QString::number(p + 1);
        m_ports[p] = {"net" + n, "subNet" + n, "uni" + n};
    }
    m_voxirPort = {"voxirNet1", "voxirSubNet1", "voxirUni1"};
    for (int f = 0; f < 16; ++f) {
        const QString n = QString::number(f + 1);
        m_filters[f] = {"filterNet" + n, "filterSubNet" + n, "filterUni" + n};
    }

    const Rule universe{5, true, 1, 63999};
    const Rule startChannel{3, true, 1, 510};
    const Rule channelOffset{3, true, 0, 511};
    const Rule dmxChannel{3, true, 1, 512};
    const Rule reportPeriod{3, true, 5, 255};
    const Rule ntpPollInterval{3, true, 0, 255};
    const Rule playbackGroup{2, true, 0, 24};
    const Rule altMappingPriority{3, true, 0, 200};
    const Rule pixelCount{4, true, 0, 2048};
    const Rule nullPixels{2, true, 0, 16};
    const Rule groupSize{3, true, 1, 255};
    const Rule zigZag{3, true, 0, 170};
    const Rule shortName{17, false, 0, 0};
    const Rule longName{63, false, 0, 0};

    struct Row {
        QStringList names;
        Rule rule;
        Display display = Display::None;
    };
    const std::vector<Row> rows{
        {numbered("universe", 4, "Text"), universe, Display::Port},
        {{"voxirUniverse1Text"}, universe, Display::VoxirPort},
        {numbered("universeFilter", 16), universe, Display::Filter},
        {numbered("startUniverse", 4) + numbered("startUniverse", 4, "Alt") +
             QStringList{"playbackTriggerUniverseValue", "playbackTriggerUniverseValueVoxir",
                         "recordTriggerUniverseValue", "recordTriggerUniverseValueVoxir"},
         universe},
        {numbered("startChannel", 4) + numbered("startChannel", 4, "Alt"), startChannel},
        {numbered("channelOffset", 4) + QStringList{"voxirChannelOffset1"}, channelOffset},
        {{"playbackMasterLevelChannelValue", "playbackMasterLevelChannelValueVoxir",
          "recordTriggerChannelValue", "recordTriggerChannelValueVoxir"},
         dmxChannel},
        {{"unsolicitedPeriod"}, reportPeriod},
        {{"ntpPollInterval", "ntpPollIntervalVoxir"}, ntpPollInterval},
        {{"playbackGroupValue", "playbackGroupValueVoxir"}, playbackGroup},
        {{"altMappingPriority"}, altMappingPriority},
        {numbered("pixelCount", 4), pixelCount},
        {numbered("nullPixels", 4), nullPixels},
        {numbered("pixelGroupSize", 4) + numbered("pixelGroupSize", 4, "Alt"), groupSize},
        {numbered("zigZag", 4) + numbered("zigZag", 4, "Alt"), zigZag},
        {{"shortName", "shortNameVoxir"}, shortName},
        {{"longName", "longNameVoxir"}, longName},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < row.names.size(); ++i) {
            if (auto* field = m_controls.get<QLineEdit>(row.names[i])) {
                m_fields.insert(field, Field{row.rule, row.display, i + 1, {}});
            }
        }
    }

    // Model-linked pairs of outputs 1 and 2.
    for (const char* base : {"pixelCount", "nullPixels", "pixelGroupSize"}) {
        const QString one = QString::fromLatin1(base) + QStringLiteral("1");
        const QString two = QString::fromLatin1(base) + QStringLiteral("2");
        auto* first = m_controls.get<QLineEdit>(one);
        auto* second = m_controls.get<QLineEdit>(two);
        if (!m_fields.contains(first) || !m_fields.contains(second)) continue;
        m_fields[first].partner = two;
        m_fields[second].partner = one;
    }

    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        QLineEdit* field = it.key();
        connect(field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
    }
}

void FieldValidation::controlTextDidChange(QLineEdit* field) {
    const auto found = m_fields.constFind(field);
    if (found == m_fields.cend()) return;
    const Field& rule = *found;

    // Length cut (names and numbers).
    QString text = field->text();
    const QString kept = cut(text, rule.rule.maxLength);
    if (kept.size() != text.size()) {
        const int cursor = field->cursorPosition();
        field->setText(kept);
        field->setCursorPosition(std::min<int>(cursor, kept.size()));
        text = kept;
    }
    if (!rule.rule.numeric) return;

    // Colour.
    const bool valid = isValid(text, rule.rule.min, rule.rule.max);
    setBackground(field, valid ? validColour() : invalidColour());

    // Port-address display, red or green.
    const int portAddress = valid ? ((text.toInt() - 1) & 0x7FFF) : 0;
    switch (rule.display) {
    case Display::Port: updateArtNetPortAddress(rule.index, portAddress); break;
    case Display::VoxirPort: updateVoxirArtNetPortAddress(rule.index, portAddress); break;
    case Display::Filter: updateFilterArtNetPortAddress(rule.index, portAddress); break;
    case Display::None: break;
    }

    // Outputs 1 and 2 of a "VoXIR4 PRO" share these settings.
    if (!rule.partner.isEmpty() && m_selectedModel && m_selectedModel() == "VoXIR4 PRO") {
        m_controls.setText(rule.partner, text);
    }
}

void FieldValidation::updateArtNetPortAddress(qint64 port, qint64 portAddress) {
    if (port < 1 || port > 4) return;
    m_ports[port - 1].show(m_controls, static_cast<int>(portAddress));
}

void FieldValidation::updateVoxirArtNetPortAddress(qint64 port, qint64 portAddress) {
    if (port != 1) return;
    m_voxirPort.show(m_controls, static_cast<int>(portAddress));
}

void FieldValidation::updateFilterArtNetPortAddress(qint64 filter, qint64 portAddress) {
    if (filter < 1 || filter > 16) return;
    m_filters[filter - 1].show(m_controls, static_cast<int>(portAddress & 0x7FFF));
}

}  // namespace zeph::panels
