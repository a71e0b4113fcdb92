#pragma once
// Linear styles and line patterns of the in-memory engine. A document keeps its styles and patterns
// by name (EngineDocument). A drawing object never shares a document style: it keeps a style of its
// own after one of the document's, that starts as a copy of that style's colour, width and pattern
// and answers that style's name and base, so that changing one object's colour leaves every other
// object alone.
//
// Most objects keep the look they were given, so objects given the same look share one own style,
// copied for an object only as it changes (copy on write). What LinearStyle hands out is a view of
// its object's own style, through which a change lands on the object's copy.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzStyles.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/EngineCollection.h"

class EngineGraphic;

class EngineLinePattern : public IRuzLinePattern, public EngineElement {
public:
    EngineLinePattern(std::shared_ptr<EngineCalls> calls, std::string name, std::string inferredName)
        : EngineElement(std::move(calls)), name_(std::move(name)), inferredName_(std::move(inferredName)) {}

    std::string Name() override;
    std::string InferredName() override { return Read("LinePattern.InferredName", inferredName_); }

private:
    std::string name_;
    std::string inferredName_;
};

/// A style item of a document, with its sub-object (itself a style item without one); settings 0.
class EngineStyleItem : public IRuzStyleItem, public EngineElement {
public:
    EngineStyleItem(std::shared_ptr<EngineCalls> calls, std::string name, bool withSubObject)
        : EngineElement(calls),
          name_(std::move(name)),
          subObject_(withSubObject ? std::make_shared<EngineStyleItem>(calls, name_, false) : nullptr) {}

    std::string Name() override { return Read("StyleItem.Name", name_); }
    int32_t Setting() override { return Read("StyleItem.Setting", setting_); }
    void SetSetting(int32_t value) override { Write("StyleItem.Setting", setting_, value); }
    std::shared_ptr<IRuzStyleItem> SubObject() override { return Read("StyleItem.SubObject", subObject_); }

private:
    std::string name_;
    int32_t setting_ = 0;
    std::shared_ptr<EngineStyleItem> subObject_;
};

class EngineLinearStyle : public IRuzLinearStyle, public EngineElement {
public:
    /// A style of a document, based on `base` when one is given.
    EngineLinearStyle(std::shared_ptr<EngineCalls> calls, std::string name,
                      std::shared_ptr<EngineLinearStyle> base = nullptr);

    std::string Name() override;
    std::shared_ptr<IRuzLinearStyle> BaseStyle() override;
    std::shared_ptr<IRuzLinePattern> Pattern() override;
    void SetPattern(const std::shared_ptr<IRuzLinePattern>& pattern) override;
    double Width() override;
    void SetWidth(double width) override;
    int32_t Color() override;
    void SetColor(int32_t color) override;

    /// Puts a drawing object's own style after `style` in the object's slot (nothing for no style):
    /// one after the document style an object's own style is after, with that document style's
    /// name and base, and `style`'s colour, width and pattern. Objects given the same look share it.
    static void Give(std::shared_ptr<EngineLinearStyle>& slot, const std::shared_ptr<EngineLinearStyle>& style);

private:
    friend class EngineObjectStyle;
    friend class EngineLinearStyles;

    /// The own style a document style gives objects, shared by them while its look stays.
    static const std::shared_ptr<EngineLinearStyle>& Unchanged(const std::shared_ptr<EngineLinearStyle>& style);
    /// A fresh own style with `style`'s look.
    static std::shared_ptr<EngineLinearStyle> OwnStyleAfter(const std::shared_ptr<EngineLinearStyle>& style);
    /// The style in an object's slot, the object's alone: copied first when other objects share it.
    static EngineLinearStyle& Changing(std::shared_ptr<EngineLinearStyle>& slot);
    bool SameLook(const EngineLinearStyle& other) const {
        return pattern_ == other.pattern_ && width_ == other.width_ && color_ == other.color_;
    }
    /// The document style: this one, or the one this own style is after.
    const EngineLinearStyle& Named() const { return after_ ? *after_ : *this; }
    std::string NameText() const { return Named().name_ ? *Named().name_ : std::string(); }
    /// The pattern of this engine behind the interface; nothing for nothing; fails (5) for another's.
    static std::shared_ptr<EngineLinePattern> PatternOf(const std::shared_ptr<IRuzLinePattern>& pattern);

    const std::string* name_;  // the shared copy, none for ""; an own style answers its document style's
    std::shared_ptr<EngineLinearStyle> base_;  // likewise
    std::shared_ptr<EngineLinePattern> pattern_;
    double width_ = 0;
    int32_t color_ = 0;
    std::shared_ptr<EngineLinearStyle> after_;  // the document style an object's own style is after
    // A document style's shared own style with its look. Objects join one after another, so the
    // document style holds it lest it be made anew for each; the styles collection lets go of it
    // (it points back) as the collection goes.
    std::shared_ptr<EngineLinearStyle> unchanged_;
};

/// What a drawing object's LinearStyle hands out: a view of the object's own style as it stands.
/// Reading it reads that style; changing it changes the object's copy, made when others share it.
class EngineObjectStyle : public IRuzLinearStyle, public EngineElement {
public:
    EngineObjectStyle(std::shared_ptr<EngineCalls> calls, std::shared_ptr<EngineGraphic> owner)
        : EngineElement(std::move(calls)), owner_(std::move(owner)) {}

    std::string Name() override;
    std::shared_ptr<IRuzLinearStyle> BaseStyle() override;
    std::shared_ptr<IRuzLinePattern> Pattern() override;
    void SetPattern(const std::shared_ptr<IRuzLinePattern>& pattern) override;
    double Width() override;
    void SetWidth(double width) override;
    int32_t Color() override;
    void SetColor(int32_t color) override;

    /// The object's own style; fails (91) once the object has none.
    const std::shared_ptr<EngineLinearStyle>& Kept() const;

private:
    EngineLinearStyle& Changing();

    std::shared_ptr<EngineGraphic> owner_;
};

/// The style behind the interface; fails with 91 for nothing and 5 for a style of another engine.
std::shared_ptr<EngineLinearStyle> LinearStyleOf(const std::shared_ptr<IRuzLinearStyle>& style);

/// A document's linear styles.
class EngineLinearStyles : public EngineCollection<EngineLinearStyle, IRuzLinearStyle, IRuzLinearStyles> {
public:
    using EngineCollection::EngineCollection;
    ~EngineLinearStyles() override;

    std::shared_ptr<IRuzLinearStyle> Add(const std::string& name,
                                         const std::shared_ptr<IRuzLinearStyle>& base) override;
    /// Adds a style without counting the call, for the document and tests.
    std::shared_ptr<EngineLinearStyle> AddStyle(const std::string& name, std::shared_ptr<EngineLinearStyle> base);
};

/// A document's style resource files: the paths added, in order. Adding asks the file-system port
/// for the file's size, so a missing file fails as the file system does.
class EngineStyleResources : public IRuzStyleResources, public EngineElement {
public:
    using EngineElement::EngineElement;

    void Add(const std::string& path) override;

    /// The paths added (not counted).
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};
