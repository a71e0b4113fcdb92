/*
 * Turns the text of a symbol definition into a SymbolDefinition and keeps recent results by path.
 * ReadSymbolDefinition stats the file, asks the cache for an outcome with the same stamp, and
 * otherwise reads the file through the file-system port and parses it. Parsing hands each line's
 * fields to one Reader, which fills the definition in file order, so a set belongs to the latest
 * member and an attribute to the latest set. A bad record ends the whole parse, and that failure
 * is cached just as a good definition is.
 */
#include "platform/engine/EngineSymbolFile.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/TextCase.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/EngineDrawingKinds.h"
#include "platform/engine/EngineText.h"

namespace {

constexpr const char* kHeader = "RUZ symbol 1";
constexpr const char* kKind = "a symbol definition";

// The state of one parse, used for a single text. Named and Placed tell a record already seen from
// a default value, since an origin of (0, 0) looks the same as none.
struct Reader {
    SymbolDefinition Definition;
    bool Named = false;
    bool Placed = false;
    std::unordered_set<std::string> ParameterNames;  // folded, so duplicates are found without a scan
    std::unordered_set<std::string> MemberNames;
    std::unordered_set<std::string> SetNames;  // of the last member

    [[noreturn]] void Fail() const { ThrowEngineArgumentError(); }  // ReadRecords names the file and line
    void Require(bool condition) const {
        if (!condition) Fail();
    }

    // The fields from `from` to the end as numbers; one quoted or malformed field fails the
    // record. `from` must not exceed the field count, or the subtraction wraps; callers check the
    // count first. With `from` equal to the count the result is empty.
    std::vector<double> Numbers(const std::vector<Token>& fields, size_t from) const {
        std::vector<double> numbers(fields.size() - from);
        for (size_t i = from; i < fields.size(); ++i) Require(ParseNumber(fields[i], numbers[i - from]));
        return numbers;
    }

    void Record(const std::vector<Token>& fields) {
        // A quoted first field is refused, so "name" in quotes is not taken for the keyword.
        Require(!fields.empty() && !fields[0].Quoted);
        const std::string& keyword = fields[0].Text;
        if (keyword == "name") {
            Require(!Named && fields.size() == 2 && fields[1].Quoted && !fields[1].Text.empty());
            Definition.Name = fields[1].Text;
            Named = true;
        } else if (keyword == "origin") {
            const auto numbers = Numbers(fields, 1);
            Require(!Placed && numbers.size() == 2);
            Definition.Origin = {numbers[0], numbers[1]};
            Placed = true;
        } else if (keyword == "range") {
            const auto numbers = Numbers(fields, 1);
            // Range.Empty serves as the not-yet-seen flag here, so no separate bool is needed.
            Require(Definition.Range.Empty && numbers.size() == 4);
            Definition.Range.Include(Point2{numbers[0], numbers[1]});
            Definition.Range.Include(Point2{numbers[2], numbers[3]});
        } else if (keyword == "parameter") {
            // The field count is tested first, which makes fields[1] and the later value[0] valid.
            // The folded name goes into the set, so "Diameter" and "DIAMETER" clash, while the
            // definition keeps the spelling of the file.
            Require(fields.size() == 3 && fields[1].Quoted && ParameterNames.insert(ToLowerAscii(fields[1].Text)).second);
            const auto value = Numbers(fields, 2);
            Definition.Parameters.emplace_back(fields[1].Text, value[0]);
        } else if (keyword == "member") {
            AddMember(fields);
        } else if (keyword == "set") {
            AddSet(fields);
        } else if (keyword == "attribute") {
            AddAttribute(fields);
        } else {
            Fail();
        }
    }

    void AddMember(const std::vector<Token>& fields) {
        Require(fields.size() >= 3 && !fields[1].Quoted && fields[2].Quoted);
        Require(!fields[2].Text.empty() && MemberNames.insert(ToLowerAscii(fields[2].Text)).second);
        // Set names need to be unique within one member only, so each new member starts with none.
        SetNames.clear();
        if (fields[1].Text == "textbox") {
            Require(fields.size() == 6 && fields[5].Quoted);
            // Only the first five fields are passed on, because the quoted text in the sixth would
            // fail as a number. For member textbox "Tag" 2 3 "P-101" the numbers from index 3 are
            // 2 and 3.
            const auto at = Numbers({fields.begin(), fields.begin() + 5}, 3);
            Definition.Members.push_back({ruzTextBox, fields[2].Text, PointCurve{{at[0], at[1]}}, fields[5].Text, {}});
            return;
        }
        const int32_t type = PrimitiveTypeOfWord(fields[1].Text);
        // Zero stands for a word that is no primitive kind.
        Require(type != 0);
        Definition.Members.push_back({type, fields[2].Text, CurveFromNumbers(type, Numbers(fields, 3)), "", {}});
    }

    void AddSet(const std::vector<Token>& fields) {
        Require(fields.size() == 2 && fields[1].Quoted && !Definition.Members.empty());
        Require(SetNames.insert(ToLowerAscii(fields[1].Text)).second);
        Definition.Members.back().Sets.push_back({fields[1].Text, {}});
    }

    void AddAttribute(const std::vector<Token>& fields) {
        int32_t code = 0;
        Require(fields.size() >= 4 && fields[1].Quoted && ParseInteger(fields[2], code));
        // Sets is looked at only once Members is known to have a last element; an attribute
        // straight after its member, with no set between, fails.
        Require(!Definition.Members.empty() && !Definition.Members.back().Sets.empty());
        // The code is not checked against the known types here; ParseAttributeValue reads a type
        // it does not single out as a plain number.
        const auto type = static_cast<VariantType>(code);
        Definition.Members.back().Sets.back().Attributes.push_back({fields[1].Text, type, ParseAttributeValue(fields, 3, type)});
    }
};

// What reading a file gave: its definition, or the failure, kept so that a file that is no symbol
// is not read and parsed again at every placement.
struct ReadOutcome {
    // Null exactly when Failure is set.
    std::shared_ptr<const SymbolDefinition> Definition;
    std::optional<AutomationError> Failure;
};

// The outcomes read lately, by path, each with the stamp its file had when it was read; when
// kKeptSymbolDefinitions are kept, the least recently placed gives way.
class KeptDefinitions {
public:
    const ReadOutcome* Find(const std::string& path, const FileStamp& stamp) {
        const auto found = entries_.find(path);
        // An entry with another stamp counts as not found but stays in place; Keep then overwrites
        // it under the same path.
        if (found == entries_.end() || found->second.Stamp != stamp) return nullptr;
        found->second.LastUse = ++uses_;
        return &found->second.Outcome;
    }

    const ReadOutcome& Keep(const std::string& path, const FileStamp& stamp, ReadOutcome outcome) {
        // Only a new path needs room. Rereading a changed file replaces its own entry, so a full
        // cache of 64 loses no other file.
        if (entries_.size() >= kKeptSymbolDefinitions && !entries_.contains(path)) entries_.erase(LeastRecentlyUsed());
        return entries_.insert_or_assign(path, Entry{stamp, std::move(outcome), ++uses_}).first->second.Outcome;
    }

private:
    struct Entry {
        FileStamp Stamp;
        ReadOutcome Outcome;
        uint64_t LastUse = 0;
    };

    // A scan: it runs only when a file not kept is read into a full cache.
    std::unordered_map<std::string, Entry>::const_iterator LeastRecentlyUsed() const {
        // Needs at least one entry, which a full cache has. Each use takes a new number from
        // uses_, so no two entries tie.
        return std::min_element(entries_.begin(), entries_.end(),
                                [](const auto& a, const auto& b) { return a.second.LastUse < b.second.LastUse; });
    }

    std::unordered_map<std::string, Entry> entries_;
    uint64_t uses_ = 0;
};

ReadOutcome ReadOnce(const std::string& path, const FileStamp& stamp) {
    try {
        // Thrown inside the try, so the refusal is kept like other failures. A file of exactly
        // 16777216 bytes is still read.
        if (stamp.Size > kLargestSymbolFile)
            ThrowEngineArgumentError("The file " + path + " is too large to be " + kKind + " (" +
                                     std::to_string(stamp.Size) + " bytes)");
        auto file = FileSystemPort().OpenTextFile(path, TextFileMode::ForReading, false, TextFileFormat::Ascii);
        const std::string text = file->ReadAll();
        file->Close();
        return {std::make_shared<const SymbolDefinition>(ParseSymbolDefinition(text, path)), std::nullopt};
    } catch (const AutomationError& failure) {
        // Other exception types pass through, and nothing is kept for them.
        return {nullptr, failure};
    }
}

}  // namespace

SymbolDefinition ParseSymbolDefinition(const std::string& text, const std::string& fileName) {
    Reader reader;
    const RecordSource source{fileName, kKind};
    const int32_t lines = ReadRecords(text, kHeader, source, [&](const auto& fields) { reader.Record(fields); });
    // An empty text never reaches the header check, so it is caught here by its line count of 0.
    if (lines == 0) ThrowNotRecords(source, lines);
    if (!reader.Named) ThrowNotRecords(source, "it names no symbol");
    return std::move(reader.Definition);
}

// A drawing places the same few files thousands of times: each is read and parsed once, whether it
// holds a symbol or not, and then looked at (one stat) to see that it has not changed or gone.
std::shared_ptr<const SymbolDefinition> ReadSymbolDefinition(const std::string& path) {
    static KeptDefinitions kept;
    // Taken before the read: if the file changes in between, the outcome is kept under the older
    // stamp, and the next call sees a difference and reads again.
    const FileStamp stamp = FileSystemPort().GetFileStamp(path);
    const ReadOutcome* found = kept.Find(path, stamp);
    const ReadOutcome& outcome = found ? *found : kept.Keep(path, stamp, ReadOnce(path, stamp));
    if (outcome.Failure) throw *outcome.Failure;
    // The caller shares ownership, so the definition outlives its removal from the cache.
    return outcome.Definition;
}
