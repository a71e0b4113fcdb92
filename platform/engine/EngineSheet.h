#pragma once
// A sheet of the in-memory engine: its drawing objects, its layers and layer groups, its display
// override table, its paper layout, the members that add objects of each kind (a symbol from its definition file),
// and Locate, which finds the objects near a point at any depth of the sheet's tree.

#include <memory>
#include <string>

#include "platform/engine/EngineGraphic.h"
#include "platform/engine/EngineLayers.h"
#include "platform/engine/EngineSheetSetup.h"

class EngineSheet : public EngineContainer<EngineObject>, public IRuzSheet {
public:
    EngineSheet(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application);

    std::shared_ptr<IRuzObject> AddObjectByClassId(const std::string& classId) override;
    std::shared_ptr<IRuzDocument> Document() override;
    std::shared_ptr<IRuzLayers> Layers() override;
    std::shared_ptr<IRuzLayerGroups> LayerGroups() override;
    std::shared_ptr<IRuzObjects> SecondObjects() override;
    bool CreateDisplayOverrides() override;
    std::shared_ptr<IRuzDisplayOverrides> DisplayOverrides() override;
    std::shared_ptr<IRuzSheetSetup> SheetSetup() override;
    std::shared_ptr<IRuzObjects> Locate(double x, double y, double tolerance,
                                        const std::shared_ptr<IRuzLocateFilter>& filter) override;

    std::shared_ptr<IRuzSymbol> AddSymbol(int32_t kind, const std::string& path, double x, double y) override;
    std::shared_ptr<IRuzTextBox> AddTextBox(double x, double y) override;
    std::shared_ptr<IRuzPoint> AddPoint(double x, double y) override;
    std::shared_ptr<IRuzLine> AddLine(double x1, double y1, double x2, double y2) override;
    std::shared_ptr<IRuzArc> AddArcByCenterStartEnd(double xc, double yc, double xs, double ys, double xe,
                                                    double ye) override;
    std::shared_ptr<IRuzCircle> AddCircle(double xc, double yc, double radius) override;
    std::shared_ptr<IRuzEllipse> AddEllipse(double xc, double yc, double xm, double ym, double ratio,
                                            int32_t orientation) override;
    std::shared_ptr<IRuzEllipticalArc> AddEllipticalArc(double xc, double yc, double xm, double ym, double ratio,
                                                        int32_t orientation, double startAngle,
                                                        double endAngle) override;
    std::shared_ptr<IRuzLineString> AddLineString(int32_t coordinateCount,
                                                  const VariantArray<double>& coordinates) override;
    std::shared_ptr<IRuzLineString> AddLineStringByGeometry(const std::shared_ptr<IRuzGeometry>& geometry) override;
    std::shared_ptr<IRuzRectangle> AddRectangle(const std::shared_ptr<IRuzGeometry>& geometry) override;
    /// Draws the application's clipboard onto the sheet (EngineApplication::SetClipboard).
    void Paste() override;
    std::shared_ptr<IRuzTagDependencyObjects> TagDependencyObjects(const std::string& classId) override;
    /// Makes the managed style that carries gaps (kGappingStyleClassId).
    std::shared_ptr<IRuzManagedStyle> AddManagedStyle(const std::string& classId) override;
    void Repaint() override;

    /// How many times the sheet was redrawn (not counted).
    int32_t Repaints() const { return repaints_; }

    /// The layers (not counted).
    EngineLayers& LayerList() { return *layers_; }
    EngineLayerGroups& LayerGroupList() { return *layerGroups_; }
    /// The display override table; nothing while the sheet has none (not counted).
    const std::shared_ptr<EngineDisplayOverrides>& OverrideTable() const { return overrides_; }
    /// The holder of the second object collection, for tests to add to (not counted). Its objects
    /// are not part of the sheet's tree.
    EngineObject& SecondObjectHolder();

private:
    /// Adds a primitive of the kind with the curve and gives it back as the kind's interface.
    template <class Kind>
    std::shared_ptr<Kind> AddDrawn(int32_t type, const Curve2d& curve);

    std::shared_ptr<EngineLayers> layers_;
    std::shared_ptr<EngineLayerGroups> layerGroups_;
    std::shared_ptr<EngineDisplayOverrides> overrides_;
    std::shared_ptr<EngineSheetSetup> setup_;
    std::shared_ptr<EngineObject> secondObjects_;  // made on first use
    int32_t repaints_ = 0;
};
