/*
 * Turns a document tree into text records and back, and copies single objects by way of the same
 * records. Write walks the tree depth first, and each object's records end with an "end" line;
 * Reader replays them with a stack of open objects. Because the records carry no geometry, Copy
 * follows the reading with CopyShapes, which walks original and copy side by side. TieCopies is a
 * later step that needs the finished copies: it ties copied connectors and smart labels to the
 * counterparts of what their originals referred to.
 */
#include "platform/engine/EngineFile.h"

#include <charconv>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "platform/engine/EngineApplication.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineText.h"

namespace {

constexpr const char* kHeader = "RUZ drawing 1";

// The cast keeps the bit pattern of a negative code, so -1 becomes FFFFFFFF. The buffer holds
// exactly eight digits and the terminator, and Reader::Kind insists on those eight digits.
std::string Hex(int32_t type) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(type));
    return text;
}

template <class T>
std::string JoinArray(const VariantArray<T>& array, std::string (*format)(T)) {
    // The lower bound and the count come before the values: lower bound 1 with values 5 and 7
    // gives "1 2 5 7". An empty array still writes its bound and a count of 0.
    std::string out = std::to_string(array.LowerBound) + " " + std::to_string(array.Values.size());
    for (const T& value : array.Values) out += " " + format(value);
    return out;
}

std::string FormatInt32(int32_t value) { return std::to_string(value); }

// The result does not say which type it came from: a 16-bit and a 32-bit 7 both give "7".
// WriteSets therefore puts the type code in front, and the reader parses by it.
std::string EncodeValue(const Variant& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "Empty"; }
        std::string operator()(VariantNull) const { return Unstorable(); }
        std::string operator()(int16_t v) const { return std::to_string(v); }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FormatDouble(v); }
        std::string operator()(double v) const { return FormatDouble(v); }
        std::string operator()(VariantDate v) const { return FormatDouble(v.Days); }
        std::string operator()(const std::string& v) const { return Quote(v); }
        std::string operator()(const ObjectPtr&) const { return Unstorable(); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const VariantArray<int32_t>& v) const { return JoinArray(v, FormatInt32); }
        std::string operator()(const VariantArray<double>& v) const { return JoinArray(v, FormatDouble); }
        // Attributes hold their own type only (EngineAttributes.cpp), never Null or an object.
        static std::string Unstorable() {
            throw AutomationError(AutomationErrors::TypeMismatch, "RuzEngine", "Type mismatch");
        }
    };
    return std::visit(Visitor{}, value.Raw());
}

// A copy read back from the records has the tree and the sets; the shapes follow, object by object.
void CopyShapes(EngineObject& original, EngineObject& copy) {
    auto* from = InterfaceCast<EngineGraphic>(&original);
    auto* to = InterfaceCast<EngineGraphic>(&copy);
    if (from && to) {
        // Shapes are taken over only where both sides are graphics; for other objects the walk
        // still goes on to what they hold.
        to->TakeShapeOf(*from);
        const auto fromParts = from->Parts();
        const auto toParts = to->Parts();
        for (size_t i = 0; i < fromParts.size() && i < toParts.size(); ++i) CopyShapes(*fromParts[i], *toParts[i]);
    }
    const auto& fromHeld = original.HeldObjects().Entries();
    const auto& toHeld = copy.HeldObjects().Entries();
    // Held objects are matched by position, not by name, since the copy may have received a fresh
    // name. This works because WriteObject emits them in the holder's order and Reader adds them
    // in the order of the records.
    for (size_t i = 0; i < fromHeld.size() && i < toHeld.size(); ++i) CopyShapes(*fromHeld[i].Value, *toHeld[i].Value);
}

// Each original object, down to what it holds and its parts, beside its copy, in the order the copy
// walks them.
using Counterparts = std::vector<std::pair<EngineObject*, std::shared_ptr<EngineObject>>>;

// Walks the way CopyShapes does, so the same positions match. The originals are kept as plain
// pointers and must outlive the list.
void PairCounterparts(EngineObject& original, const std::shared_ptr<EngineObject>& copy, Counterparts& pairs) {
    pairs.emplace_back(&original, copy);
    auto* from = InterfaceCast<EngineGraphic>(&original);
    const auto to = std::dynamic_pointer_cast<EngineGraphic>(copy);
    if (from && to) {
        const auto fromParts = from->Parts();
        const auto toParts = to->Parts();
        for (size_t i = 0; i < fromParts.size() && i < toParts.size(); ++i) PairCounterparts(*fromParts[i], toParts[i], pairs);
    }
    const auto& fromHeld = original.HeldObjects().Entries();
    const auto& toHeld = copy->HeldObjects().Entries();
    for (size_t i = 0; i < fromHeld.size() && i < toHeld.size(); ++i) PairCounterparts(*fromHeld[i].Value, toHeld[i].Value, pairs);
}

}  // namespace

void EngineFile::TieCopies(const std::vector<EngineObject*>& originals, const std::vector<std::shared_ptr<IRuzObject>>& copies) {
    Counterparts pairs;
    // The two lists match by index. A copy that is null or not an EngineObject is skipped without
    // shifting the others.
    for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (const auto copy = std::dynamic_pointer_cast<EngineObject>(copies[i])) PairCounterparts(*originals[i], copy, pairs);
    std::unordered_map<const EngineObject*, std::shared_ptr<EngineObject>> byOriginal;
    // The whole map is built before anything is tied, because a connector may refer to an object
    // that comes later in the list. emplace keeps the first entry, so if an original is listed
    // twice, references to it go to its first copy.
    for (const auto& [original, copy] : pairs) byOriginal.emplace(original, copy);
    const auto counterpart = [&](const std::shared_ptr<IRuzObject>& object) -> std::shared_ptr<EngineObject> {
        const auto found = byOriginal.find(InterfaceCast<EngineObject>(object.get()));
        // Null means that the object was not among those copied; TieEndsAs and TieTargetsAs
        // receive that answer and must cope with it.
        return found == byOriginal.end() ? nullptr : found->second;
    };
    for (const auto& [original, copy] : pairs) {
        // The original's class decides the cast of the copy, which is not checked again. The copy
        // must therefore be of the same kind, as it is when Reader makes it from the original's
        // type code.
        if (auto* connector = InterfaceCast<EngineConnector>(original))
            std::static_pointer_cast<EngineConnector>(copy)->TieEndsAs(*connector, counterpart);
        else if (auto* label = InterfaceCast<EngineSmartLabel>(original))
            std::static_pointer_cast<EngineSmartLabel>(copy)->TieTargetsAs(*label, counterpart);
    }
}

std::string EngineFile::Write(EngineDocument& document) {
    std::string out = std::string(kHeader) + "\n";
    WriteObject(out, document, "document");
    return out;
}

void EngineFile::WriteSets(std::string& out, const EngineAttributeSets& sets) {
    // The sets form a linked list and are written in its order.
    for (const EngineAttributeSet* set = sets.first_.get(); set; set = set->next_.get()) {
        out += "set " + Quote(*set->name_) + "\n";
        const EngineAttributeSet& attributes = *set;
        for (size_t index = 0; index < attributes.values_.size(); ++index) {
            // Layout and values run in parallel: entry i gives the name and type of value i.
            const EngineAttributeLayout::Entry& entry = (*attributes.layout_)[index];
            // The value comes last because an array spreads over several fields; AddAttribute
            // reads everything from the fourth field on as the value.
            out += "attribute " + Quote(*entry.Name) + " " + std::to_string(static_cast<int32_t>(entry.Type)) + " " +
                   EncodeValue(attributes.values_[index].Get()) + "\n";
        }
    }
}

void EngineFile::WriteObject(std::string& out, EngineObject& object, const char* keyword) {
    out += std::string(keyword) + " " + Hex(object.type_) + " " + Quote(object.name_) + " " + Quote(*object.layer_) +
           "\n";
    auto* document = InterfaceCast<EngineDocument>(&object);
    if (document) {
        out += "status " + Quote(document->statusText_) + "\n";
        out += std::string("saveonclose ") + (document->saveOnClose_ ? "True" : "False") + "\n";
    }
    if (object.sets_) WriteSets(out, *object.sets_);
    for (const auto& child : object.HeldObjects()) WriteObject(out, *child.Value, "object");
    // Comes after the sheets, because the reader looks the name up among those already added. An
    // expired pointer writes no record.
    if (document && !document->activeSheet_.expired())
        out += "activesheet " + Quote(document->activeSheet_.lock()->name_) + "\n";
    out += "end\n";
}

// Reads the records in order, keeping the objects still open (the innermost last) and the set that
// attribute records go to.
struct EngineFile::Reader {
    explicit Reader(EngineApplication& application) : Application(application) {}

    EngineApplication& Application;
    std::shared_ptr<EngineDocument> Document;
    std::vector<std::shared_ptr<EngineObject>> Open;
    std::shared_ptr<EngineAttributeSet> Set;
    bool Copying = false;  // objects go into the holder that is open first, under free names
    std::shared_ptr<EngineObject> First;  // the first object read

    [[noreturn]] void Fail() const { ThrowEngineArgumentError(); }  // ReadRecords names the file and line
    void Require(bool condition) const {
        if (!condition) Fail();
    }

    void Record(const std::vector<Token>& fields) {
        // A quoted first field is refused, so text that merely looks like a keyword cannot start a
        // record.
        Require(!fields.empty() && !fields[0].Quoted);
        const std::string& keyword = fields[0].Text;
        if (keyword == "document" || keyword == "object") return OpenObject(fields);
        if (keyword == "end") return CloseObject(fields);
        if (keyword == "set") return AddSet(fields);
        if (keyword == "attribute") return AddAttribute(fields);
        // Whatever is no other keyword ends up here, and DocumentState fails on words it does not
        // know.
        DocumentState(fields);
    }

    int32_t Kind(const Token& field) const {
        uint32_t bits = 0;
        const char* end = field.Text.data() + field.Text.size();
        const auto parsed = std::from_chars(field.Text.data(), end, bits, 16);
        // from_chars stops quietly at the first character that is no hex digit, so the end pointer
        // is compared too: "0000001G" fails there, and "1F" fails on its length.
        Require(!field.Quoted && field.Text.size() == 8 && parsed.ec == std::errc() && parsed.ptr == end);
        return RuzTypeCode(bits);
    }

    void OpenObject(const std::vector<Token>& fields) {
        Require(fields.size() == 4 && fields[2].Quoted && fields[3].Quoted);
        const int32_t type = Kind(fields[1]);
        std::shared_ptr<EngineObject> object;
        if (fields[0].Text == "document") {
            // One document for each text; a second document record fails.
            Require(!Document);
            Document = std::make_shared<EngineDocument>(
                Application.Counter(), std::static_pointer_cast<EngineApplication>(Application.shared_from_this()), type);
            Document->name_ = fields[2].Text;
            object = Document;
        } else if (Copying) {
            Require(!Open.empty());
            // Only the outermost copy can meet existing neighbours in the holder, which is then
            // the single open object. Copying "Line1" into the sheet that already holds it asks
            // Add for a fresh name; deeper objects keep theirs.
            const bool taken = Open.size() == 1 && Open.back()->HeldObjects().Find(fields[2].Text) != nullptr;
            object = Open.back()->Add(type, taken ? "" : fields[2].Text);
        } else if (Open.size() == 1) {
            // Directly under the document only sheets are accepted. DocumentState relies on this
            // when it casts a held object to a sheet.
            Require(!Open.empty() && type == ruzSheet);
            object = Document->AddSheet(fields[2].Text);
        } else {
            // An object record before the document opens, or after it has ended, fails here.
            Require(!Open.empty());
            object = Open.back()->Add(type, fields[2].Text);  // fails for a holder of no drawing objects
        }
        object->PutOnLayer(fields[3].Text);
        // An object's record precedes those of its children, so in a copy this is the top of the
        // copied tree, which Copy returns.
        if (!First) First = object;
        Open.push_back(object);
        // Forgets the parent's set, so an attribute record needs a set record of the new object
        // before it.
        Set.reset();
    }

    void CloseObject(const std::vector<Token>& fields) {
        Require(fields.size() == 1 && !Open.empty());
        Open.pop_back();
        // The parent's set is not resumed after a child ends; further attributes need a new set
        // record.
        Set.reset();
    }

    void AddSet(const std::vector<Token>& fields) {
        Require(fields.size() == 2 && fields[1].Quoted && !Open.empty());
        Set = Open.back()->PutAttributeSet(fields[1].Text);
    }

    void AddAttribute(const std::vector<Token>& fields) {
        int32_t code = 0;
        // The size test comes first because the later tests index the fields. Four is the least:
        // keyword, name, type code and one value field.
        Require(fields.size() >= 4 && Set && fields[1].Quoted && ParseInteger(fields[2], code));
        const auto type = static_cast<VariantType>(code);
        Set->PutAttribute(fields[1].Text, type, ParseAttributeValue(fields, 3, type));
    }

    void DocumentState(const std::vector<Token>& fields) {
        // These records count only at document level; within an open sheet there are two open
        // objects and the record fails.
        Require(fields.size() == 2 && Open.size() == 1);
        const std::string& keyword = fields[0].Text;
        const Token& value = fields[1];
        if (keyword == "status" && value.Quoted) {
            Document->statusText_ = value.Text;
        } else if (keyword == "saveonclose" && !value.Quoted && (value.Text == "True" || value.Text == "False")) {
            Document->saveOnClose_ = value.Text == "True";
        } else if (keyword == "activesheet" && value.Quoted) {
            const auto* sheet = Document->HeldObjects().Find(value.Text);
            Require(sheet != nullptr);
            Document->activeSheet_ = std::static_pointer_cast<EngineSheet>(*sheet);
        } else {
            Fail();
        }
    }
};

std::shared_ptr<EngineDocument> EngineFile::Read(EngineApplication& application, const std::string& text,
                                                 const std::string& fileName) {
    Reader reader(application);
    const RecordSource source{fileName, "a drawing"};
    const int32_t lines = ReadRecords(text, kHeader, source, [&](const auto& fields) { reader.Record(fields); });
    // Catches text that breaks off early: every record may be well formed while the document is
    // absent or an object still lacks its "end".
    if (!reader.Document || !reader.Open.empty()) ThrowNotRecords(source, lines);
    return reader.Document;
}

std::shared_ptr<EngineObject> EngineFile::Copy(EngineObject& object, EngineObject& holder) {
    std::string text;
    // The text is complete before the holder changes, so an object copied into itself does not
    // meet its own copy while being written. A value that cannot be stored also fails here, with
    // nothing to take back.
    WriteObject(text, object, "object");
    Reader reader(*holder.OwningApplication());
    reader.Copying = true;
    // The holder starts as the open object, so the first record is added to it. It must be owned
    // by a shared pointer, or shared_from_this throws.
    reader.Open.push_back(holder.shared_from_this());
    const RecordSource source{"(copy)", "a drawing object"};
    // The editor's copy is whole or absent: one that fails part way (the heap running out) takes back
    // what it added to the holder, announced as a deletion, as the subscribers heard of each object made.
    const size_t held = holder.HeldObjects().Entries().size();
    // Set up before the reading so that it covers a half-built copy. It removes from the back
    // until the old count is reached, leaving earlier objects alone. Failures are swallowed
    // because this runs while another error is on its way out, and a second exception would end
    // the program.
    ScopeGuard takeBack([&] {
        IgnoringFailure([&] {
            const auto& entries = holder.HeldObjects().Entries();
            while (entries.size() > held) entries.back().Value->DeleteByUser();
        });
    });
    ReadRecords(std::string(kHeader) + "\n" + text, kHeader, source, [&](const auto& fields) { reader.Record(fields); });
    CopyShapes(object, *reader.First);
    // Dismissed only after the shapes are taken over, so a failure in CopyShapes removes the copy
    // as well.
    takeBack.Dismiss();
    return reader.First;
}
