#pragma once
// One field of a smart label as an object of its own, handed out by the label: its state is the
// label's "AnnotationElement" carrying just that field, prepared once when the label binds it, so
// that one changed value travels to the server without the rest of the label. It follows no later
// change of the label. Each write appends a copy of the element, so a single-field change that has
// to be sent again still carries its field. It stands for a smart label (type 5) that exists;
// nothing else of a drawing item is there, and those members report "Function not implemented".

#include <memory>
#include <string>

#include "UserServiceInclude/components/IHXLabelFields.h"
#include "UserServiceInclude/library/IHXObject.h"
#include "xml/XmlDom.h"

class HXLabelProxy;

class HXLabelFieldFlyweight : public IHXObject {
public:
    HXLabelFieldFlyweight();

    /// Appends a copy of the prepared element to the element the variant holds; True. Any other
    /// target is reported; False.
    bool WriteState(Variant& persistState, bool recurse) override;
    bool Exists() override { return true; }
    bool IsValid() override { return true; }
    int32_t ProxyType() override;
    /// Each reports "Function not implemented" (9999) and gives False, nothing or "".
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    bool Detach() override;
    std::shared_ptr<IRuzObject> RUZobject() override;
    bool ReadState(const Variant& persistState, const Variant& context) override;
    std::string ServerId() override;

protected:
    /// The document the label writes the element into.
    Variant& Document() { return document_; }
    /// The class name the reports are made under, and the source of a write's report ("" keeps the
    /// failure's own).
    virtual const char* ClassName() const = 0;
    virtual const char* WriteStateSource() const = 0;

private:
    template <class R>
    R NotImplemented(const char* member, R answer) const;

    Variant document_;
};

class HXLabelValFieldFlyweight : public HXLabelFieldFlyweight {
public:
    /// Has the label prepare its element with this value field.
    void Bind(HXLabelProxy& label, const std::shared_ptr<IHXLabelValueField>& field);

protected:
    const char* ClassName() const override { return "HXLabelValFieldFlyweight"; }
    const char* WriteStateSource() const override { return ""; }
};

class HXLblUnitFieldFlyweight : public HXLabelFieldFlyweight {
public:
    /// Has the label prepare its element with this units field.
    void Bind(HXLabelProxy& label, const std::shared_ptr<IHXLabelUnitsField>& field);

protected:
    const char* ClassName() const override { return "HXLblUnitFieldFlyweight"; }
    const char* WriteStateSource() const override { return "VA380ZUD_Class"; }
};
