#pragma once
// The items the highlights have marked in the open drawings, per drawing: the application object
// owns the one set for its whole life. A highlight records each connection it marks
// (IHXDwgApp::AddHighlightedItem); clearing a drawing's highlight forgets that drawing's items.
// Drawings and items are keyed by their diagram id and server reference written as decimal text.

#include <map>
#include <string>

#include "foundation/automation/KeyedCollection.h"

class HXHighlightedItems {
public:
    /// Records the item in the drawing. Fails with 457, changing nothing, when it is recorded already.
    void Add(const std::string& documentId, const std::string& itemId);
    /// Forgets every item of the drawing; a drawing with none is left alone.
    void Clear(const std::string& documentId);
    /// True when the item is recorded in the drawing.
    bool IsHighlighted(const std::string& documentId, const std::string& itemId) const;

private:
    std::map<std::string, KeyedCollection<std::string>> documents_;  // by diagram id, items by reference
};
