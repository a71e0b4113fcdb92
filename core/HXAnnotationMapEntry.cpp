/*
 * Fills an entry's two ids together; a repeated call overwrites both.
 */
#include "core/HXAnnotationMapEntry.h"

void HXAnnotationMapEntry::Initialize(const std::string& serverReference, const std::string& clientId) {
    serverReference_ = serverReference;
    clientId_ = clientId;
}
