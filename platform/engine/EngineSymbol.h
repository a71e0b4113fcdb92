#pragma once
// A symbol of the in-memory engine: placed from a symbol definition file (EngineSymbolFile.h) or
// made empty. Its members are drawing objects in sheet coordinates; its placement maps the
// definition, whose origin is the symbol's point (0, 0), onto the sheet, so a symbol placed at
// (x, y) has the shift (x, y) as its transform and its origin there. The range the definition
// declares moves with the symbol and counts in its Range together with the members.

#include <memory>
#include <string>

#include "platform/engine/EngineGraphic.h"
#include "platform/engine/EngineSymbolFile.h"
#include "platform/engine/EngineSymbolParameters.h"

class EngineSymbol : public EngineContainer<EngineGraphic>, public IRuzSymbol {
public:
    EngineSymbol(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application, int32_t type);

    std::string SourceDoc() override;
    std::shared_ptr<IRuzSymbolParameters> Parameters() override;
    void GetOrigin(double& x, double& y) override;
    void SetOrigin(double x, double y) override;
    double Angle() override;
    void SetAngle(double angle) override;
    std::shared_ptr<IRuzSymbol> Duplicate() override;
    std::string LinearStyleName() override;
    void SetLinearStyleName(const std::string& name) override;
    int32_t LinearColor() override;
    void SetLinearColor(int32_t color) override;
    double LinearWidth() override;
    void SetLinearWidth(double width) override;
    std::string LinearPattern() override;
    void SetLinearPattern(const std::string& pattern) override;

    /// Takes the definition read from `path`: its parameters and members, placed with the
    /// definition's origin at `at` (not counted). Fails, leaving the symbol part-built, when the
    /// definition cannot be built; callers build symbols before they put them in the tree.
    void Load(const SymbolDefinition& definition, const std::string& path, Point2 at);
    /// The parameters (not counted).
    EngineSymbolParameters& ParameterList();
    void TakeShapeOf(EngineGraphic& original) override;

protected:
    Box2 ShapeBounds() const override;

private:
    struct DrawingStyle {
        std::string Name = "As Drawn";
        int32_t Color = 0;
        double Width = 0;
        std::string Pattern;
    };

    std::string sourceDoc_;
    DrawingStyle drawingStyle_;
    std::shared_ptr<EngineSymbolParameters> parameters_;
    Box2 declaredRange_;  // in the symbol's own coordinates
};
