#include "annotations/LabelUtilities.h"

#include <optional>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "annotations/MHXFields.h"
#include "core/CScreenUpdatingExcursion.h"
#include "core/EventHandlerSuspension.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"

namespace LabelUtilities {

namespace {

// The field components of one refresh, each made on first need and attached to one box at a time.
struct FieldRenderer {
    LabelDisplay& Display;
    std::shared_ptr<IHXCGenericSvcs> Services;
    std::shared_ptr<IHXLabelValueField> Value;
    std::shared_ptr<IHXLabelUnitsField> Units;

    void Render(const std::shared_ptr<IRuzObject>& box) {
        std::string id;
        if (MHXFields::GetFieldId(box, id)) {
            if (!Value) Value = MHXFields::NewValueField("LabelUtilities");
            Value->Attach(box);
            Value->Render(Display, Services);
            Value->Detach();
        } else if (MHXFields::GetUnitsFieldId(box, id)) {
            if (!Units) Units = MHXFields::NewUnitsField("LabelUtilities");
            Units->Attach(box);
            Units->Apply();
            Units->Detach();
        }
    }
};

}  // namespace

void GetOptions(IHXDwgApp& application, LabelDisplay& options, const std::string& suffix) {
    // One buffer for the seven names: each read of a label's fields asks for all of them.
    std::string name;
    for (size_t position = 0; position < options.size(); ++position) {
        name.assign(kDisplayOptionNames[position]).append(suffix);
        options[position] = application.Options(name).ToBoolean();
    }
}

// Screen updating comes back first, then event handling, then every sheet is repainted: the guards
// are declared in the reverse order, each armed only once its switch is made.
void RefreshLabels(IHXDwgApp& application, const std::shared_ptr<IRuzDocument>& document, LabelDisplay& display) {
    ScopeGuard repaint([&] { RepaintAllSheets(document); });
    std::optional<EventHandlerSuspension> quiet;
    CScreenUpdatingExcursion screen;
    TrapStep("RefreshLabels", [&] {
        const auto engine = application.RUZApplication();
        FieldRenderer renderer{display, ComponentsPort().CreateGenericServices(), nullptr, nullptr};
        RequireObject(renderer.Services, "LabelUtilities").Initialise(application.WorkSpace());
        screen.Start(engine);
        quiet.emplace(RequireObject(application.EventManager(), "LabelUtilities"));
        const auto objects = RuzRequire(RuzRequire(document).ActiveSheet()).DrawingObjects();
        RuzRequire(objects);
        const int32_t count = objects->Count();
        for (int32_t position = 1; position <= count; ++position) {
            const auto object = objects->Item(position);
            if (RuzRequire(object).Type() == ruzSmartLabel2d)
                MHXFields::ForEachTextBox(*RuzAs<IRuzSmartLabel>(object),
                                          [&](const std::shared_ptr<IRuzObject>& box) { renderer.Render(box); });
        }
    });
}

void RepaintAllSheets(const std::shared_ptr<IRuzDocument>& document) {
    IgnoringFailure([&] {
        const auto sheets = RuzRequire(document).Sheets();
        RuzRequire(sheets);
        const int32_t count = sheets->Count();
        for (int32_t position = 1; position <= count; ++position)
            IgnoringFailure([&] { RuzAs<IRuzSheet>(sheets->Item(position))->Repaint(); });
    });
}

}  // namespace LabelUtilities
