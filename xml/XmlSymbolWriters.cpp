/*
 * Turns placed symbols and their links to owning items into XML elements, and applies stored
 * parameter values back to a symbol. WriteSymbol makes the transform relative to the assembly,
 * then WriteSymbolInstance appends the element, names the definition file and hands on to
 * WriteSymbolParameters and WriteTransform. On the way back ReadSymbolParameters passes names and
 * values to SetParameter and updates the symbol once if something changed. WriteAssemblyReference
 * is a separate path: it looks up the item's owner, hands back the owner's transform and uses
 * WriteAttach for the spot on the owner.
 */
#include "xml/XmlSymbolWriters.h"

#include <cmath>
#include <string_view>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "core/FileSystemUtilities.h"
#include "core/HXAnnotationAssembly.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"

namespace XML_IO {

namespace {

// Parameter values read back from XML within this of the symbol's own are the same value after a
// round trip through text; setting them would only mark the symbol as changed.
constexpr double kParameterTolerance = 0.00001;

// The definition file as the server keeps it: below the symbol library folder it is written relative
// to it, so that every client finds it in its own copy of the library. An empty folder is no folder:
// cutting its one backslash off a network path would break the reference.

std::string SymbolLibraryFolder() {
    auto& application = RequireObject(Application(), "XML_IO");
    return RequireObject(application.SymbolLibrary(), "XML_IO").Path();
}

// pugixml gives "" as the value of an attribute that is not there, so the handle itself is tested.
// An attribute that is present but empty passes and comes back as "".
std::string RequiredAttribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) throw AutomationError(AutomationErrors::InvalidUseOfNull, "XML_IO", "Invalid use of Null");
    return attribute.value();
}

// Where the item sits: a point by its coordinates, anything else by its origin.
void ItemPosition(const std::shared_ptr<IRuzObject>& item, double& x, double& y) {
    if (RuzRequire(item).Type() == ruzPoint2d) {
        const auto point = RuzAs<IRuzPoint>(item);
        x = point->X();
        y = point->Y();
        return;
    }
    RuzAs<IRuzSymbol>(item)->GetOrigin(x, y);
}

// The index is both the stored value and the position in the owner's DrawingObjects, so it must
// arrive exactly as HXAnnotationAssembly gave it. The element is appended before the primitive is
// looked up, so a failing lookup leaves an `Attach` holding the index alone.
void WriteAttach(pugi::xml_node reference, const std::shared_ptr<IRuzObject>& owner, int32_t primitiveIndex,
                 const std::shared_ptr<IRuzObject>& item) {
    pugi::xml_node attach = AddElement(reference, XML_DTD.sAttach);
    SetAttribute(attach, XML_DTD.sPrimitiveIndex, std::to_string(primitiveIndex));
    const auto primitive = RuzAs<IRuzContainer>(owner)->DrawingObjects()->Item(primitiveIndex);
    const auto geometry = RuzAs<IRuzPrimitive>(primitive)->GetGeometry();
    double x = 0, y = 0;
    ItemPosition(item, x, y);
    WritePoint(attach, XML_DTD.sX, x, XML_DTD.sY, y);
    if (RuzRequire(geometry).Type() != ruzPointGeometry2d)
        WriteDouble(attach, XML_DTD.sParameter, geometry->GetParameterFromPoint(x, y));
}

}  // namespace

std::string SymbolReference(const std::string& libraryFolder, const std::string& path) {
    if (libraryFolder.empty()) return path;
    // With the folder "C:\Lib" and the path "C:\Lib\Valves\Gate.sym" the reference becomes
    // "Valves\Gate.sym". An empty result means the file is not below the folder, and the full path
    // is kept.
    const std::string relative =
        FileSystemUtilities::RelativePath(FileSystemUtilities::AddTrailingBackslash(libraryFolder), path);
    return relative.empty() ? path : relative;
}

void WriteSymbol(pugi::xml_node parent, const std::shared_ptr<IRuzSymbol>& symbol,
                 const std::shared_ptr<IRuzTransform>& assemblyTransform) {
    auto transform = RuzRequire(symbol).GetTransform();
    // Multiplying by the inverse takes the assembly's own placement out. For plain shifts, a
    // symbol at (130, 50) in an assembly at (100, 20) is stored with the shift (30, 30).
    if (assemblyTransform) transform = RuzRequire(transform).Product(assemblyTransform->Inverse());
    // `parent` is this function's own copy, so the move onto the new element does not reach the
    // caller's handle.
    WriteSymbolInstance(parent, symbol, transform);
}

void WriteSymbolInstance(pugi::xml_node& parent, const std::shared_ptr<IRuzSymbol>& symbol,
                         const std::shared_ptr<IRuzTransform>& transform) {
    parent = AddElement(parent, XML_DTD.sSymbolInstance);
    const std::string folder = SymbolLibraryFolder();
    // RuzRequire checks the symbol here, which is why it can be used directly further down.
    const std::string reference = SymbolReference(folder, RuzRequire(symbol).SourceDoc());
    if (reference.empty()) RaiseMissingData("Ruzobject", "SymbolReference");
    SetAttribute(parent, XML_DTD.sSymbolReference, reference);

    const auto services = RuzRequire(symbol->Application()).GeometryServices();
    // These starting values are what gets written when PropertiesFromTransform cannot fill them
    // in, so they must stay initialised.
    double shiftX = 0, shiftY = 0, rotation = 0, scale = 0;
    bool reflected = false;
    SymbolUtilities::PropertiesFromTransform(transform, shiftX, shiftY, rotation, scale, reflected, services);
    WriteSymbolParameters(parent, symbol);
    WriteTransform(parent, reflected, rotation, scale, shiftX, shiftY);
}

void WriteTransform(pugi::xml_node parent, bool isReflected, double rotationAngle, double scaleFactor, double shiftX,
                    double shiftY) {
    pugi::xml_node element = AddElement(parent, XML_DTD.sTransform);
    SetAttribute(element, XML_DTD.sIsReflected, BooleanToXML(isReflected));
    WriteDouble(element, XML_DTD.sRotationAngle, rotationAngle);
    WriteDouble(element, XML_DTD.sScaleFactor, scaleFactor);
    WriteDouble(element, XML_DTD.sShiftX, shiftX);
    WriteDouble(element, XML_DTD.sShiftY, shiftY);
}

void WriteSymbolParameters(pugi::xml_node parent, const std::shared_ptr<IRuzSymbol>& symbol) {
    TrapStep("XML_IO::WriteSymbolParameters()", [&] {
        const auto parameters = RuzRequire(symbol).Parameters();
        // A symbol without a parameter collection is no error; it simply gets no `SymbolParameter`
        // elements.
        if (!parameters) return;
        const int32_t count = parameters->Count();
        // The collection counts from 1, so the last parameter is Item(count).
        for (int32_t position = 1; position <= count; ++position) {
            const auto parameter = parameters->Item(position);
            pugi::xml_node element = AddElement(parent, XML_DTD.sSymbolParameter);
            SetAttribute(element, XML_DTD.sName, parameter->Name());
            AddVariantAttribute(element, XML_DTD.sValue, Variant(XMLWriteDbl(parameter->Value())));
        }
    });
}

bool ReadSymbolParameters(pugi::xml_node element, const std::shared_ptr<IRuzSymbol>& symbol) {
    // Kept outside the trapped body so that it survives a failure: if the first child changes a
    // value and the second cannot be read, the result is still true although Update has not run.
    bool changed = false;
    TrapStep("XML_IO::ReadSymbolParameters()", [&] {
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            // This test comes before the name filter. Text between the elements therefore ends the
            // reading, while an element of another name, such as `Transform`, is only skipped.
            if (child.type() != pugi::node_element)
                throw AutomationError(AutomationErrors::TypeMismatch, "XML_IO", "Type mismatch");
            if (std::string_view(child.name()) != XML_DTD.sSymbolParameter) continue;
            // Both attributes are read before the symbol is touched, so an incomplete child
            // changes nothing.
            const double value = XMLReadDbl(RequiredAttribute(child, XML_DTD.sValue));
            const std::string name = RequiredAttribute(child, XML_DTD.sName);
            // SetParameter traps its own failures and gives false, so an unknown name does not end
            // this loop.
            if (SetParameter(symbol, name, value)) changed = true;
        }
        if (changed) RuzRequire(RuzRequire(symbol).Parameters()).Update();
    });
    return changed;
}

bool SetParameter(const std::shared_ptr<IRuzSymbol>& symbol, const std::string& name, double value) {
    return Trap("XML_IO::SetParameter()", false, [&] {
        const auto parameter = RuzRequire(RuzRequire(symbol).Parameters()).Item(name);
        // The tolerance is absolute, whatever the size of the value. With 2.5 in the symbol,
        // 2.500004 is off by 0.000004 and is left alone, while 2.5001 is off by 0.0001 and is set.
        if (std::abs(value - parameter->Value()) <= kParameterTolerance) return false;
        parameter->SetValue(value);
        return true;
    });
}

bool WriteAssemblyReference(pugi::xml_node parent, const std::shared_ptr<IRuzObject>& item,
                            std::shared_ptr<IRuzTransform>& ownerTransform) {
    return Trap("XML_IO::WriteAssemblyReference()", false, [&] {
        HXAnnotationAssembly assembly;
        assembly.Initialise(item);
        // -1 stands for an item that has an owner but sits on none of its primitives; no `Attach`
        // is written then.
        int32_t primitiveIndex = -1;
        std::string partName;
        const auto owner = assembly.Parent(primitiveIndex, partName);
        // Without an owner `ownerTransform` keeps whatever the caller passed in.
        if (!owner) return true;

        const auto ownerObject = owner->RUZobject();
        // Handed back before the element is appended, so the caller has the transform even if
        // writing the reference then fails and the result is false.
        ownerTransform = RuzAs<IRuzGraphic>(ownerObject)->GetTransform();
        pugi::xml_node reference = AddElement(parent, XML_DTD.sAssemblyReference);
        AddReferenceAttribute(reference, ProxyUtilities::RUZPath(ownerObject), owner->ServerId());
        if (primitiveIndex != -1) WriteAttach(reference, ownerObject, primitiveIndex, item);
        return true;
    });
}

}  // namespace XML_IO
