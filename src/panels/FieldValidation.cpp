#include "panels/FieldValidation.h"

#include <QLineEdit>
#include <QStringView>
#include <vector>

#include "panels/ControlValues.h"
#include "panels/DmxPortPanel.h"
#include "panels/NetworkPanel.h"
#include "panels/PixelOutputPanel.h"
#include "panels/RecorderOptionsPanel.h"

namespace zeph::panels {

namespace {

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

FieldValidation::FieldValidation(const WindowPanels& panels, SelectedModel selectedModel,
                                 QObject* parent)
    : QObject(parent), m_selectedModel(std::move(selectedModel)) {
    for (int p = 0; p < 4; ++p) m_ports[p] = panels.ports[p]->portAddress;
    m_voxirPort = panels.portA.portAddress;
    const PixelOutputPanel& pixels = panels.pixels;
    for (int f = 0; f < 16; ++f)
        m_filters[f] = {pixels.filterNet[f], pixels.filterSubNet[f], pixels.filterUni[f]};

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

    // The fields of the four DMX ports, the four outputs, and both copies of a panel.
    const auto ports = [&panels](QLineEdit* DmxPortPanel::*field) {
        QList<QLineEdit*> fields;
        for (DmxPortPanel* port : panels.ports) fields << port->*field;
        return fields;
    };
    const auto outputs = [&pixels](QLineEdit* PixelOutputView::*field) {
        QList<QLineEdit*> fields;
        for (PixelOutputView* output : pixels.outputs) fields << output->*field;
        return fields;
    };
    const auto recorders = [&panels](QLineEdit* RecorderOptionsPanel::*field) {
        return QList<QLineEdit*>{panels.recorder.*field, panels.recorderVoxir.*field};
    };
    const auto networks = [&panels](QLineEdit* NetworkPanel::*field) {
        return QList<QLineEdit*>{panels.network.*field, panels.networkVoxir.*field};
    };
    using R = RecorderOptionsPanel;
    using O = PixelOutputView;

    struct Row {
        QList<QLineEdit*> fields;
        Rule rule;
        Display display = Display::None;
    };
    const std::vector<Row> rows{
        {ports(&DmxPortPanel::universeText), universe, Display::Port},
        {{panels.portA.universeText}, universe, Display::VoxirPort},
        {QList<QLineEdit*>(pixels.universeFilter.begin(), pixels.universeFilter.end()), universe,
         Display::Filter},
        {outputs(&O::startUniverse) + outputs(&O::startUniverseAlt) +
             recorders(&R::playbackTriggerUniverseValue) + recorders(&R::recordTriggerUniverseValue),
         universe},
        {outputs(&O::startChannel) + outputs(&O::startChannelAlt), startChannel},
        {ports(&DmxPortPanel::channelOffset) + QList<QLineEdit*>{panels.portA.channelOffset},
         channelOffset},
        {recorders(&R::playbackMasterLevelChannelValue) + recorders(&R::recordTriggerChannelValue),
         dmxChannel},
        {{panels.network.unsolicitedPeriod}, reportPeriod},
        {recorders(&R::ntpPollInterval), ntpPollInterval},
        {recorders(&R::playbackGroupValue), playbackGroup},
        {{pixels.altMappingPriority}, altMappingPriority},
        {outputs(&O::pixelCount), pixelCount},
        {outputs(&O::nullPixels), nullPixels},
        {outputs(&O::pixelGroupSize) + outputs(&O::pixelGroupSizeAlt), groupSize},
        {outputs(&O::zigZag) + outputs(&O::zigZagAlt), zigZag},
        {networks(&NetworkPanel::shortName), shortName},
        {networks(&NetworkPanel::longName), longName},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < row.fields.size(); ++i)
            m_fields.insert(row.fields[i], Field{row.rule, row.display, i + 1, nullptr});
    }

    // Model-linked pairs of outputs 1 and 2.
    for (QLineEdit* O::*pair : {&O::pixelCount, &O::nullPixels, &O::pixelGroupSize}) {
        QLineEdit* first = pixels.outputs[0]->*pair;
        QLineEdit* second = pixels.outputs[1]->*pair;
        m_fields[first].partner = second;
        m_fields[second].partner = first;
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
    if (rule.partner && m_selectedModel && m_selectedModel() == "VoXIR4 PRO") {
        setText(rule.partner, text);
    }
}

void FieldValidation::updateArtNetPortAddress(qint64 port, qint64 portAddress) {
    if (port < 1 || port > 4) return;
    m_ports[port - 1].show(static_cast<int>(portAddress));
}

void FieldValidation::updateVoxirArtNetPortAddress(qint64 port, qint64 portAddress) {
    if (port != 1) return;
    m_voxirPort.show(static_cast<int>(portAddress));
}

void FieldValidation::updateFilterArtNetPortAddress(qint64 filter, qint64 portAddress) {
    if (filter < 1 || filter > 16) return;
    m_filters[filter - 1].show(static_cast<int>(portAddress & 0x7FFF));
}

}  // namespace zeph::panels
