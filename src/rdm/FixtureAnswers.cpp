#include "rdm/FixtureAnswers.h"

#include "discovery/QtText.h"
#include "protocol/RdmParameters.h"
#include "protocol/RdmText.h"

namespace zeph::rdm {

using protocol::RdmPid;

namespace {

bool readText(QString& into, protocol::Bytes data) {
    const std::optional<std::string> text = protocol::decodeRdmText(data);
    if (!text) return false;
    into = discovery::shownText(*text);
    return true;
}

}  // namespace

bool readInto(FixtureRecord& record, RdmPid pid, protocol::Bytes data) {
    switch (pid) {
    case RdmPid::SupportedParameters:
        if (const auto pids = protocol::parseSupportedParameters(data)) {
            record.supportedParameters = *pids;
            return true;
        }
        return false;
    case RdmPid::DeviceInfo:
        if (const auto info = protocol::parseDeviceInfo(data)) {
            record.info = *info;
            return true;
        }
        return false;
    case RdmPid::ManufacturerLabel: return readText(record.manufacturer, data);
    case RdmPid::DeviceModelDescription: return readText(record.model, data);
    case RdmPid::DeviceLabel: return readText(record.label, data);
    case RdmPid::SoftwareVersionLabel: return readText(record.softwareVersion, data);
    case RdmPid::DmxPersonalityDescription:
        if (const auto description = protocol::parseDmxPersonalityDescription(data)) {
            record.personalities[description->personality] = *description;
            if (record.info && record.info->currentPersonality == description->personality)
                record.personality = discovery::shownText(description->description);
            return true;
        }
        return false;
    case RdmPid::DmxStartAddress:
        if (const auto address = protocol::parseDmxStartAddress(data); address && record.info) {
            record.info->dmxStartAddress = *address;
            return true;
        }
        return false;
    case RdmPid::IdentifyDevice:
        if (const auto on = protocol::parseIdentifyDevice(data)) {
            record.identifying = *on;
            return true;
        }
        return false;
    default: return false;
    }
}

std::optional<protocol::RdmRequest> readRequest(RdmPid pid, const FixtureRecord& record) {
    switch (pid) {
    case RdmPid::SupportedParameters: return protocol::getSupportedParameters();
    case RdmPid::DeviceInfo: return protocol::getDeviceInfo();
    case RdmPid::ManufacturerLabel: return protocol::getManufacturerLabel();
    case RdmPid::DeviceModelDescription: return protocol::getDeviceModelDescription();
    case RdmPid::DeviceLabel: return protocol::getDeviceLabel();
    case RdmPid::SoftwareVersionLabel: return protocol::getSoftwareVersionLabel();
    case RdmPid::DmxPersonalityDescription:
        if (!record.info || record.info->currentPersonality == 0) return std::nullopt;
        return protocol::getDmxPersonalityDescription(record.info->currentPersonality);
    case RdmPid::DmxStartAddress: return protocol::getDmxStartAddress();
    case RdmPid::IdentifyDevice: return protocol::getIdentifyDevice();
    default: return std::nullopt;
    }
}

QString pidName(RdmPid pid) { return QString::fromStdString(protocol::rdmPidName(pid)); }

QString fixtureName(const FixtureRecord& record) {
    const QString uid = QString::fromStdString(record.uid.text());
    return record.label.isEmpty() ? uid : QStringLiteral("%1 (%2)").arg(record.label, uid);
}

}  // namespace zeph::rdm
