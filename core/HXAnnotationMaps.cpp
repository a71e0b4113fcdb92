/*
 * Makes and files the id maps, and composes their keys.
 */
#include "core/HXAnnotationMaps.h"

std::shared_ptr<HXAnnotationMap> HXAnnotationMaps::Add(const std::string& key, const std::string& clientId) {
    auto map = std::make_shared<HXAnnotationMap>();
    map->Initialize(key, clientId);
    // Filed last, so a failure here just drops the new map.
    maps_.Add(map, key);
    return map;
}

std::string HXAnnotationMaps::Key(const std::string& serverReference, const std::string& status) {
    if (serverReference.empty()) return "";
    if (status.empty()) return serverReference;
    // For example, "D1" with status "2" gives "D1!2".
    return serverReference + "!" + status;
}
