#pragma once
// A label's definition: the label symbol's name and check number, handed out by the label as an
// object of its own. It holds nothing but its label, reads and writes through it, and outlives it
// harmlessly: once the label is gone, every member reports and gives nothing. It is no drawing item:
// its IHXObject members report that they are not supported.

#include <string>

#include "UserServiceInclude/library/IHXLabel.h"
#include "UserServiceInclude/library/IHXObject.h"

class HXLabelProxy;

class HXLabelDefinition : public IHXLabelDefinition, public IHXObject {
public:
    /// The label read and written through; the label sets it when it is made and clears it when it
    /// goes.
    void Owner(HXLabelProxy* label) { label_ = label; }

    /// The label's; failures are reported, a get then gives "".
    std::string Name() override;
    void SetName(const std::string& name) override;
    std::string Checksum() override;
    void SetChecksum(const std::string& checksum) override;

    /// Each reports "Method Not Supported for Label Definition" and gives False, 0, nothing or "".
    std::string ServerId() override;
    int32_t ProxyType() override;
    std::shared_ptr<IRuzObject> RUZobject() override;
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    bool Detach() override;
    bool ReadState(const Variant& persistState, const Variant& context) override;
    bool IsValid() override;
    bool Exists() override;
    /// Writes nothing and reports nothing; False.
    bool WriteState(Variant&, bool) override { return false; }

private:
    HXLabelProxy& Label() const;

    HXLabelProxy* label_ = nullptr;
};
