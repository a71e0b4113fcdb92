#pragma once
// The drawing the embedded server serves: the "Document" element's identity (reference, status,
// name, privileges, sheet size) and its items, each kept as its own XML text so that a batch is a
// slice and never a scan. Made from a file (a file whose root is no "Document", or whose text XML
// refuses, is kept as it is, to be served unchanged) or generated as a number of plain lines and two
// pipes, with equipment and annotations from the symbol library when the server configures one. The
// transactions the server accepts change it, so a drawing opened again shows them.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "host/PlantMix.h"

class ServedDrawing {
public:
    /// The drawing in the file. Fails (std::runtime_error naming the file and what is wrong) when
    /// it cannot be read, is a folder or is empty, or holds more than one root element.
    static ServedDrawing FromFile(const std::string& path);
    /// A drawing of `lines` plain lines on the category "Process", each with its server reference,
    /// followed by the plant items of GeneratedItems.h: with equipment, `withEquipment`, and two pipes.
    static ServedDrawing Generated(size_t lines, bool withEquipment);
    /// The generated process-flow mix of that many items, or that many of one of its kinds (PlantMix.h).
    static ServedDrawing GeneratedPlant(size_t items, DrawingKind kind = DrawingKind::Mix);

    const std::string& Reference() const { return reference_; }
    const std::string& Status() const { return status_; }
    size_t ItemCount() const { return items_.size(); }
    /// The items with those that hang on them in their `Parts` (connect points, for one).
    size_t ItemCountWithParts() const { return items_.size() + parts_; }

    /// The whole drawing, as "DwgAppDiagram::Open" answers; a file that is no drawing as it is.
    std::string Whole() const;
    /// The drawing without items, as "DwgAppDiagram::OpenDiagram" answers.
    std::string Empty() const;
    /// The items from `start` (0-based), at most `count`, marked as one batch of an incremental load
    /// and as its last batch when no item follows.
    std::string Batch(size_t start, size_t count) const;
    /// The item of that server reference as it is served; nothing when there is none.
    std::optional<std::string> Item(const std::string& serverReference) const;
    /// Visits each item, then each of the items in its `Parts`, as an element, one item parsed at a
    /// time: a check of the whole copy then holds no more than its largest item, where the whole
    /// drawing's text and tree would dwarf what the library holds. A drawing served as it is in its
    /// file is read whole, its items those directly under its "Document".
    void ForEachItem(const std::function<void(pugi::xml_node)>& visit) const;

    /// Takes an accepted transaction ("ModifyDoc" as the server answered it): each constructed or
    /// modified item is served as it stands there (without the client's ids, which the reply
    /// resolved), each deleted one no longer; a split pipe gives way to its halves. A new connect
    /// point goes into the parts of the item it hangs on. Each connect point names the pipe that
    /// ends on it and the side, as a server keeps them: a pipe's halves take its points over, and a
    /// point a pipe left (deleted, or ending elsewhere) no longer names it. A drawing served as it
    /// is in its file is left alone.
    void Apply(const std::string& transaction);

private:
    /// An item whose parts a transaction changes, read once for all of them.
    struct OpenOwner {
        pugi::xml_document Element;
        std::unordered_map<std::string, pugi::xml_node> Parts;  // by server reference, at any depth
    };
    using OpenOwners = std::unordered_map<std::string, OpenOwner>;  // by the item's server reference

    /// Where a pipe ends: the connect point of its start and of its end, "" for a free end.
    struct PipeEnds {
        std::string Pipe;
        std::string Points[2];
    };

    std::string Element(const std::string& extraAttributes, size_t first, size_t end) const;
    /// Notes the ends of the item, when it is a pipe.
    static void NotePipeEnds(pugi::xml_node item, std::vector<PipeEnds>& into);
    static void NotePipeEnds(const std::string& item, std::vector<PipeEnds>& into);
    /// Each point a pipe left forgets it, then each point a pipe ends on names it.
    void KeepConnectPointPipes(const std::vector<PipeEnds>& left, const std::vector<PipeEnds>& arrived);
    /// Changes the connect point's "ConnectorFeature" where the point is kept.
    void ChangeConnectPoint(const std::string& point, const std::function<void(pugi::xml_node)>& change);
    /// Puts a new connect point into the parts of the item it hangs on; false when it names none.
    bool AddToOwner(pugi::xml_node item, OpenOwners& open);
    void ApplyOwnParts(pugi::xml_node item);
    /// Applies the change of a part of an item to its element there; false when `reference` is no part.
    bool ChangePart(std::string_view kind, pugi::xml_node item, const std::string& reference, OpenOwners& open);
    /// Serves the item as the transaction left its parts.
    void CloseOwner(OpenOwners& open, const std::string& owner);
    /// Notes (`index`) or forgets which item the parts in the item's text belong to.
    void IndexParts(const std::string& owner, const std::string& item, bool index);
    void Add(const std::string& serverReference, std::string item);
    void Replace(size_t position, std::string item);
    void Compact(const std::vector<bool>& removed);

    std::string reference_ = "100";
    std::string status_ = "1";
    std::string name_;
    std::string privileges_ = "1";
    std::string sheetSizeOption_ = "IsoA3Wide";
    std::vector<std::string> items_;
    std::vector<std::string> references_;  // each item's server reference, "" for none
    std::unordered_map<std::string, size_t> positions_;  // by server reference
    std::unordered_map<std::string, std::string> owners_;  // the item holding each part, by the part's reference
    size_t parts_ = 0;  // the items' own parts, counted apart
    std::optional<std::string> asItIs_;
};
