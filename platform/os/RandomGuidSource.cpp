/*
 * Makes GUIDs either from a 64-bit generator seeded once per object, or from a queue with a
 * counter behind it.
 */
#include "platform/os/RandomGuidSource.h"

#include <cstring>

RandomGuidSource::RandomGuidSource() {
    std::random_device device;
    random_.seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

bool RandomGuidSource::NewGuid(Guid& guid) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const uint64_t value = random_();
        std::memcpy(bytes + i, &value, 8);
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // Built high byte first, so the version digit leads Data3: bytes 0x4A, 0x1B give 0x4A1B.
    // Copying the memory would swap them on a little-endian machine.
    guid.Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return true;
}

bool ScriptedGuidSource::NewGuid(Guid& guid) {
    // Failing leaves the queue and counter as they were.
    if (failing_) return false;
    if (!queued_.empty()) {
        guid = queued_.front();
        queued_.pop_front();
        return true;
    }
    guid = Guid{};
    guid.Data1 = ++counter_;
    return true;
}
