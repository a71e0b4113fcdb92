/*
 * Recording an item creates its drawing's collection on first use; clearing and asking only look
 * the drawing up.
 */
#include "app/HXHighlightedItems.h"

void HXHighlightedItems::Add(const std::string& documentId, const std::string& itemId) {
    documents_[documentId].Add(itemId, itemId);
}

void HXHighlightedItems::Clear(const std::string& documentId) {
    const auto found = documents_.find(documentId);
    // The drawing's entry stays in the map with an emptied collection.
    if (found != documents_.end()) found->second.Clear();
}

bool HXHighlightedItems::IsHighlighted(const std::string& documentId, const std::string& itemId) const {
    const auto found = documents_.find(documentId);
    return found != documents_.end() && found->second.Exists(itemId);
}
