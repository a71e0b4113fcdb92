#pragma once
// The symbol behaviour component: the behaviour is kept with an engine object in the editor's own
// "_SymbolBehaviour" set, so it travels with the object when the object is copied and when a label
// stores the behaviour of the symbol it shows. An object without the set has the behaviour of a
// plain symbol (the values of BehaviourValues).

#include <memory>
#include <optional>

#include "UserServiceInclude/components/IHXGenericServices.h"

struct BehaviourValues {
    bool IsLabel = false;
    int32_t MaxLeaderLines = 0;
    int32_t CheckNumber = 0;
    bool Member7 = false;
    bool Member17 = true;
    bool YesNo = true;
};

class SymbolBehaviour : public IHXSymbolBehaviour {
public:
    /// Keeps the values with the object, as the editor does when a symbol file is made.
    static void Keep(const std::shared_ptr<IRuzObject>& object, const BehaviourValues& values);
    /// What is kept with the object.
    static BehaviourValues KeptWith(const std::shared_ptr<IRuzObject>& object);

    void StoreInto(const std::shared_ptr<IRuzObject>& object) override { Keep(object, Loaded()); }
    void LoadFrom(const std::shared_ptr<IRuzObject>& object) override { values_ = KeptWith(object); }
    /// Each fails (91) before a load.
    bool IsLabel() override { return Loaded().IsLabel; }
    int32_t MaxLeaderLines() override { return Loaded().MaxLeaderLines; }
    int32_t CheckNumber() override { return Loaded().CheckNumber; }
    void SetCheckNumber(int32_t checkNumber) override { Loaded().CheckNumber = checkNumber; }
    bool Member7() override { return Loaded().Member7; }
    bool Member17() override { return Loaded().Member17; }
    bool YesNo() override { return Loaded().YesNo; }

private:
    BehaviourValues& Loaded();

    std::optional<BehaviourValues> values_;
};
