/*
 * Builds a table of rules keyed by line edit, then judges each user edit against it. The
 * constructor turns rows of fields into records and adds the links between fields: an address to
 * its panel's mask, an output 1 field to its output 2 twin. An edit enters at
 * controlTextDidChange, which cuts and colours it, then passes the result to the port-address
 * display and the twin. The background colour is the only record of a verdict: invalidEntries
 * reads it back and neutralise clears it. The table does not grow after construction, so
 * references into it stay good.
 */
#include "panels/FieldValidation.h"

#include <QLineEdit>
#include <QStringView>
#include <algorithm>
#include <vector>

#include "panels/ControlValues.h"
#include "panels/DmxPortPanel.h"
#include "panels/NetworkPanel.h"
#include "panels/PixelOutputPanel.h"
#include "panels/RecorderOptionsPanel.h"
#include "protocol/AddressRules.h"

namespace zeph::panels {

namespace {

// The first maxChars characters (whole code points) of text.
QString cut(const QString& text, int maxChars) {
    qsizetype end = 0;
    for (int chars = 0; end < text.size() && chars < maxChars; ++chars) {
        // A surrogate pair takes two UTF-16 units but counts as one character, so the cut never
        // splits it. With maxChars 2, a letter followed by an emoji ends at unit 3, not 2.
        end += (text[end].isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
    }
    return text.left(end);
}

}  // namespace

FieldValidation::FieldValidation(const WindowPanels& panels, SelectedModel selectedModel,
                                 QObject* parent)
    : QObject(parent),
      m_selectedModel(std::move(selectedModel)),
      m_neutral(panels.ports[0]->neutralBackground()) {
    for (int p = 0; p < 4; ++p) m_ports[p] = panels.ports[p]->portAddress;
    m_voxirPort = panels.portA.portAddress;
    const PixelOutputPanel& pixels = panels.pixels;
    for (int f = 1; f <= PixelOutputPanel::kUniverseFilters; ++f)
        m_filters[f - 1] = pixels.filterPortAddress(f);

    // In a range rule the first number is the length cut, wide enough for the digits of the
    // maximum: five for 63999, three for 510. The last two are the limits, both included.
    const Rule universe{5, Check::Range, 1, 63999};
    const Rule startChannel{3, Check::Range, 1, 510};
    const Rule channelOffset{3, Check::Range, 0, 511};
    const Rule dmxChannel{3, Check::Range, 1, 512};
    const Rule reportPeriod{3, Check::Range, 5, 255};
    const Rule ntpPollInterval{3, Check::Range, 0, 255};
    const Rule playbackGroup{2, Check::Range, 0, 24};
    const Rule altMappingPriority{3, Check::Range, 0, 200};
    const Rule pixelCount{4, Check::Range, 0, 2048};
    const Rule nullPixels{2, Check::Range, 0, 16};
    const Rule groupSize{3, Check::Range, 1, 255};
    const Rule zigZag{3, Check::Range, 0, 170};
    const Rule shortName{17, Check::Length};
    const Rule longName{63, Check::Length};
    // Length 0 switches the cut off for the address checks. Their words replace the "min to max"
    // text in the red tooltip and in the list from invalidEntries.
    const Rule address{0, Check::Address, 0, 0,
                       "a unicast IPv4 address such as 10.77.0.11, not the first or last of its "
                       "subnet"};
    const Rule mask{0, Check::Mask, 0, 0,
                    "a subnet mask of ones then zeros, 128.0.0.0 to 255.255.255.252, such as "
                    "255.255.0.0"};
    const Rule gateway{0, Check::Gateway, 0, 0, "an IPv4 address such as 10.77.0.1"};

    // The fields of the four DMX ports, the four outputs, and both copies of a panel.
    const auto ports = [&panels](QLineEdit* DmxPortPanel::*field) {
        QList<QLineEdit*> fields;
        // The order matters: a field's place in this list, plus one, becomes the port number in
        // its caption and picks its port-address display.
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

    // caption: how the user reads the field in an alert and in the tooltip of
    // a red field, "%1" standing for the field's number in its row (port,
    // filter or output).
    struct Row {
        QList<QLineEdit*> fields;
        Rule rule;
        const char* caption;
        Display display = Display::None;
    };
    // A field is checked only if it has a row here; controlTextDidChange ignores the rest. Port
    // A's universe sits alone in its row and so gets index 1, the one number
    // updateVoxirArtNetPortAddress accepts.
    const std::vector<Row> rows{
        {ports(&DmxPortPanel::universeText), universe, "Port %1 universe", Display::Port},
        {{panels.portA.universeText}, universe, "Port A universe", Display::VoxirPort},
        {QList<QLineEdit*>(pixels.universeFilter.begin(), pixels.universeFilter.end()), universe,
         "Universe filter %1", Display::Filter},
        {outputs(&O::startUniverse), universe, "Output %1 start universe"},
        {outputs(&O::startUniverseAlt), universe, "Output %1 alternate start universe"},
        {recorders(&R::playbackTriggerUniverseValue), universe, "Playback trigger universe"},
        {recorders(&R::recordTriggerUniverseValue), universe, "Record trigger universe"},
        {outputs(&O::startChannel), startChannel, "Output %1 start channel"},
        {outputs(&O::startChannelAlt), startChannel, "Output %1 alternate start channel"},
        {ports(&DmxPortPanel::channelOffset), channelOffset, "Port %1 channel offset"},
        {{panels.portA.channelOffset}, channelOffset, "Port A channel offset"},
        {recorders(&R::playbackMasterLevelChannelValue), dmxChannel, "Master level channel"},
        {recorders(&R::recordTriggerChannelValue), dmxChannel, "Record trigger channel"},
        {{panels.network.unsolicitedPeriod}, reportPeriod, "IGMP report period"},
        {recorders(&R::ntpPollInterval), ntpPollInterval, "NTP poll interval"},
        {recorders(&R::playbackGroupValue), playbackGroup, "Playback group"},
        {{pixels.altMappingPriority}, altMappingPriority, "Alternate mapping priority"},
        {outputs(&O::pixelCount), pixelCount, "Output %1 pixel count"},
        {outputs(&O::nullPixels), nullPixels, "Output %1 null pixels"},
        {outputs(&O::pixelGroupSize), groupSize, "Output %1 group size"},
        {outputs(&O::pixelGroupSizeAlt), groupSize, "Output %1 alternate group size"},
        {outputs(&O::zigZag), zigZag, "Output %1 zig-zag"},
        {outputs(&O::zigZagAlt), zigZag, "Output %1 alternate zig-zag"},
        {networks(&NetworkPanel::shortName), shortName, "Short name"},
        {networks(&NetworkPanel::longName), longName, "Long name"},
        {networks(&NetworkPanel::ipAddress), address, "IP Address"},
        {networks(&NetworkPanel::subnetMask), mask, "Subnet Mask"},
        {networks(&NetworkPanel::gateway), gateway, "Gateway"},
    };
    for (const Row& row : rows) {
        // An address field's own tooltip states its rule: it has no range to guess.
        const QString words = QString::fromLatin1(row.rule.allowed);
        const QString allowed =
            row.rule.allowed ? words
                             : QStringLiteral("%1 to %2").arg(row.rule.min).arg(row.rule.max);
        for (int i = 0; i < row.fields.size(); ++i) {
            QString caption = QString::fromLatin1(row.caption);
            if (caption.contains(QLatin1String("%1"))) caption = caption.arg(i + 1);
            QLineEdit* field = row.fields[i];
            // This has to come before the insert below, which stores the field's current tooltip
            // as the one to restore when the field is not red.
            if (row.rule.allowed) field->setToolTip(words.left(1).toUpper() + words.mid(1));
            m_fields.insert(field, Field{row.rule, row.display, i + 1, nullptr, caption, allowed,
                                         field->toolTip()});
        }
    }
    for (const NetworkPanel* network : {&panels.network, &panels.networkVoxir}) {
        // The rows already hold these six fields, so the lookup creates no record. accepts follows
        // this pointer to the mask, and a mask edit follows it to the address.
        for (QLineEdit* field : {network->ipAddress, network->subnetMask, network->gateway})
            m_fields[field].network = network;
    }

    // Model-linked pairs of outputs 1 and 2.
    for (QLineEdit* O::*pair : {&O::pixelCount, &O::nullPixels, &O::pixelGroupSize}) {
        // The link runs both ways, so an edit in either output reaches the other. It does not
        // echo, because text set from code sends no textEdited.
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

// The cut comes first so that the colour, the display and the partner all work on the text that
// stays in the field. A name field is done after the cut; the others go on to be judged.
void FieldValidation::controlTextDidChange(QLineEdit* field) {
    const auto found = m_fields.constFind(field);
    if (found == m_fields.cend()) return;
    const Field& rule = *found;

    // Length cut (names and numbers).
    QString text = field->text();
    const QString kept = rule.rule.maxLength > 0 ? cut(text, rule.rule.maxLength) : text;
    if (kept.size() != text.size()) {
        // setText moves the cursor to the end, so its place is saved and put back, no further than
        // the new end. Typing 1 after the 63 of 63999 gives 631999, which is cut to 63199 with the
        // cursor still at 3.
        const int cursor = field->cursorPosition();
        field->setText(kept);
        field->setCursorPosition(std::min<int>(cursor, kept.size()));
        text = kept;
    }
    if (rule.rule.check == Check::Length) return;

    // Colour.
    const bool valid = accepts(rule, text);
    markValid(field, rule, valid);

    // The address is judged under the mask: a red or green one follows the
    // mask's edit, and one not edited since its fill turns red once the new
    // mask leaves it unusable.
    if (rule.rule.check == Check::Mask) {
        QLineEdit* address = rule.network->ipAddress;
        const Field& addressRule = *m_fields.constFind(address);
        const bool usable = accepts(addressRule, address->text());
        // A usable address on the neutral background stays neutral: a mask edit turns no unedited
        // address green.
        if (!usable || background(address) != m_neutral) markValid(address, addressRule, usable);
    }

    // Port-address display, red or green.
    const int portAddress = valid ? ((text.toInt() - 1) & 0x7FFF) : 0;
    // The value passed on is the universe less one, kept to 15 bits: 1 gives 0, 32768 gives 32767,
    // 32769 gives 0 again and 63999 gives 31230. An invalid universe passes 0, the same as
    // universe 1.
    switch (rule.display) {
    case Display::Port: updateArtNetPortAddress(rule.index, portAddress); break;
    case Display::VoxirPort: updateVoxirArtNetPortAddress(rule.index, portAddress); break;
    case Display::Filter: updateFilterArtNetPortAddress(rule.index, portAddress); break;
    case Display::None: break;
    }

    // Outputs 1 and 2 of a "VoXIR4 PRO" share these settings: the partner
    // holds the typed text, coloured by its own rule.
    if (rule.partner && m_selectedModel && m_selectedModel() == "VoXIR4 PRO") {
        setText(rule.partner, text);
        const Field& partner = *m_fields.constFind(rule.partner);
        markValid(rule.partner, partner, accepts(partner, text));
    }
}

// Changes nothing, so it can also judge a field other than the one being edited. The mask is read
// from the panel at the time of the call, so an address can pass before a mask edit and fail after
// it.
bool FieldValidation::accepts(const Field& rule, const QString& text) {
    const std::string typed = text.toStdString();
    switch (rule.rule.check) {
    case Check::Length: return true;
    case Check::Range: return acceptsRange(text, rule.rule.min, rule.rule.max);
    case Check::Address:
        return protocol::isSettableAddress(typed, rule.network->subnetMask->text().toStdString());
    case Check::Mask: return protocol::isSettableSubnetMask(typed);
    case Check::Gateway: return protocol::isSettableGateway(typed);
    }
    return false;
}

// Reads from the left and gives up as soon as the value passes max, so long input cannot overflow:
// with max 512, 5120 fails at its fourth digit. Empty text, signs, spaces and non-ASCII digits
// fail; leading zeros are accepted, so 007 counts as 7.
bool FieldValidation::acceptsRange(const QString& text, int min, int max) {
    if (text.isEmpty()) return false;
    long long value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c.unicode() - u'0');
        if (value > max) return false;
    }
    return value >= min;
}

// Needs no record from the rule table, so fields without a row can be painted the same way, as
// FixturesBinding does.
void FieldValidation::mark(QLineEdit* field, bool valid, const QString& toolTip,
                           const QString& caption, const QString& allowed) {
    setBackground(field, valid ? validColour() : invalidColour());
    field->setToolTip(valid ? toolTip : QStringLiteral("%1: %2").arg(caption, allowed));
}

void FieldValidation::markValid(QLineEdit* field, const Field& rule, bool valid) {
    mark(field, valid, rule.toolTip, rule.caption, rule.allowed);
}

// Collects the red fields in hash order, which means nothing to the user, then sorts them. Nothing
// is judged again: a field on the neutral background is left out even if its text would fail its
// rule.
QList<FieldValidation::InvalidEntry> FieldValidation::invalidEntries(
    const QList<const QWidget*>& panels) const {
    struct Red {
        qsizetype panel;  // its place in panels
        const QLineEdit* field;
        InvalidEntry entry;
    };
    std::vector<Red> red;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QLineEdit* field = it.key();
        const Rule& rule = it->rule;
        if (rule.check == Check::Length || background(field) != invalidColour()) continue;
        // The first match wins, so a field inside two of the given panels is reported once, under
        // the earlier one.
        const auto panel = std::find_if(panels.begin(), panels.end(),
                                        [field](const QWidget* p) { return p == field || p->isAncestorOf(field); });
        if (panel == panels.end()) continue;
        red.push_back({panel - panels.begin(), field, {it->caption, field->text(), it->allowed}});
    }
    if (red.empty()) return {};
    // Within a panel, the order Tab walks its fields: they are created in reading order.
    QHash<const QWidget*, int> tabOrder;
    // The first red field's window stands for all of them, so the panels given should share one
    // window.
    const QWidget* window = red.front().field->window();
    // The focus chain is a ring, so the walk ends on coming back to the window; the contains test
    // also ends it if the chain closes on another widget. The hash size numbers the widgets 0, 1,
    // 2 as they are met.
    for (const QWidget* w = window->nextInFocusChain(); w != window && !tabOrder.contains(w);
         w = w->nextInFocusChain())
        tabOrder.insert(w, int(tabOrder.size()));
    std::sort(red.begin(), red.end(), [&tabOrder](const Red& a, const Red& b) {
        return a.panel != b.panel ? a.panel < b.panel
                                  : tabOrder.value(a.field) < tabOrder.value(b.field);
    });
    QList<InvalidEntry> entries;
    for (const Red& r : red) entries.append(r.entry);
    return entries;
}

// For use after a fill from code, when the old verdict no longer fits the text. The texts and the
// port-address displays are left alone.
void FieldValidation::neutralise(const QWidget* panel) {
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        QLineEdit* field = it.key();
        // Name fields are never coloured here, so they have nothing to undo. The field itself is
        // compared as well because isAncestorOf is false for a widget and itself.
        if (it->rule.check == Check::Length || (field != panel && !panel->isAncestorOf(field)))
            continue;
        if (background(field) != m_neutral) setBackground(field, m_neutral);
        field->setToolTip(it->toolTip);
    }
}

void FieldValidation::updateArtNetPortAddress(qint64 port, qint64 portAddress) {
    // The number counts from 1 and is checked before it indexes the array, which counts from 0.
    if (port < 1 || port > 4) return;
    m_ports[port - 1].show(static_cast<int>(portAddress));
}

void FieldValidation::updateVoxirArtNetPortAddress(qint64 port, qint64 portAddress) {
    if (port != 1) return;
    m_voxirPort.show(static_cast<int>(portAddress));
}

void FieldValidation::updateFilterArtNetPortAddress(qint64 filter, qint64 portAddress) {
    if (filter < 1 || filter > 16) return;
    // A caller may pass a value wider than 15 bits, so it is masked here too: 32768 becomes 0.
    m_filters[filter - 1].show(static_cast<int>(portAddress & 0x7FFF));
}

}  // namespace zeph::panels
