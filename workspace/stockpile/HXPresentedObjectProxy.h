#pragma once
// The presented-object proxy (proxy type 6): one server object as the server presents it for
// drawing. Used two ways: detached, as a plain value that a stockpile view fills from its reply; and
// attached, as the represented object of a drawing item, whose proxy attaches it to the item's own
// engine object. While attached, every let also writes the value to the engine object's
// "HXPresentedObject" set and every get reads it back from there (keeping the proxy's own copy in
// step), so the values travel with the drawing. The proxy owns its copies of the texts and only
// references to the engine object and the set. The library makes it; the host never does.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "UserServiceInclude/library/IHXObject.h"
#include "UserServiceInclude/library/IHXPresentedObject.h"

class HXPresentedObjectProxy : public IHXPresentedObject,
                               public IHXObject,
                               public std::enable_shared_from_this<HXPresentedObjectProxy> {
public:
    /// Positions of the values in the "HXPresentedObject" set, in HXCnst's order. Stored drawings
    /// are read by these positions: they must never change.
    enum Position : int32_t {
        kClientId = 1,
        kData = 2,
        kName = 3,
        kServerId = 4,
        kType = 5,
        kDefaultSymbol = 6,
        kServerLocation = 7,
        kDisplayName = 8,
        kStartLink = 9,
        kEndLink = 10,
        kStartAngle = 11,
        kEndAngle = 12,
        kConnections = 13,
        kPreceded = 14,
        kSucceeded = 15,
        kMapReference = 16,
        kMapSymbol = 17,
        kStartPosition = 18,
        kEndPosition = 19,
    };

    /// Detached, every value empty but the two angles, which are "0".
    HXPresentedObjectProxy();

    // IHXPresentedObject and IHXObject; where both name a member it is one and the same.
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    bool Detach() override;
    /// Reads the attributes of a `PresentedObjectReference` element, each as its name says (some
    /// through the lets, some into the own copy only); absent ones keep their values. Fails when a
    /// text does not parse or holds no such element, or the state is neither text nor node.
    bool ReadState(const Variant& persistState) override;
    /// As ReadState above; the context is not used.
    bool ReadState(const Variant& persistState, const Variant& context) override;
    /// Writes the non-empty values as attributes of a new `PresentedObjectReference` element, the
    /// reference as "ServerReference" or else "ClientId"; `recurse` is not used.
    bool WriteState(Variant& persistState, bool recurse) override;
    bool IsValid() override;
    bool Exists() override;
    std::string ServerId() override;
    std::string ClientId() override;
    void SetClientId(const std::string& clientId) override;
    std::string ObjectName() override;
    void SetObjectName(const std::string& name) override;
    std::string ObjectData() override;
    void SetObjectData(const std::string& data) override;
    std::string ObjectType() override;
    void SetObjectType(const std::string& type) override;
    std::string DefaultSymbol() override;
    void SetDefaultSymbol(const std::string& symbol) override;
    void OnPaste() override;
    std::shared_ptr<IHXPresentedObject> OnDelete() override;
    std::string ServerLocation() override;
    void SetServerId(const std::string& serverId) override;
    std::string ObjectDisplayName() override;
    void SetObjectDisplayName(const std::string& name) override;
    std::string ObjectStartLink() override;
    void SetObjectStartLink(const std::string& link) override;
    std::string ObjectEndLink() override;
    void SetObjectEndLink(const std::string& link) override;
    std::string ObjectStartAngle() override;
    void SetObjectStartAngle(const std::string& angle) override;
    std::string ObjectEndAngle() override;
    void SetObjectEndAngle(const std::string& angle) override;
    std::string ObjectConnections() override;
    void SetObjectConnections(const std::string& connections) override;
    std::string ObjectPreceded() override;
    void SetObjectPreceded(const std::string& preceded) override;
    std::string ObjectSucceeded() override;
    void SetObjectSucceeded(const std::string& succeeded) override;
    std::string ObjectMapReference() override;
    void SetObjectMapReference(const std::string& reference) override;
    std::string ObjectMapSymbol() override;
    void SetObjectMapSymbol(const std::string& symbol) override;
    std::string ObjectStartPosition() override;
    void SetObjectStartPosition(const std::string& position) override;
    std::string ObjectEndPosition() override;
    void SetObjectEndPosition(const std::string& position) override;
    /// Always ProxyTypes::PresentedObject.
    int32_t ProxyType() override;
    std::shared_ptr<IRuzObject> RUZobject() override;

    // The class's own members.
    /// Takes the identity of another presented object (client id, server reference, name, type,
    /// data, default symbol; all six empty for nothing) through this proxy's lets, leaving the
    /// server location and the other values alone. Gives this proxy; failures are reported.
    std::shared_ptr<IHXPresentedObject> AssignmentOperator(const std::shared_ptr<IHXPresentedObject>& other);
    /// Empties the identity, type, symbol, links, angles, connections and map values and lets go
    /// of the engine object; the display name, server location, positions and sequence stay. The
    /// engine object's set is not touched.
    void Clear();
    /// The client id the represented object of a new item takes: the item's path and "!Represents".
    static std::string NewClientIdFor(const std::shared_ptr<IRuzObject>& item);
    /// Sets the server reference only, leaving the server location alone.
    void SetServerIdOnly(const std::string& serverId);
    void SetServerLocation(const std::string& location);
    /// Has no effect.
    void ClearServerId() {}
    /// The name of the current workspace, reached from the engine object through the engine
    /// application's `dbserver`; "" for nothing or when there is no workspace. Failures are reported
    /// and give "".
    static std::string GetWorkSpaceId(const std::shared_ptr<IRuzObject>& object);

private:
    /// The value; while attached, read from the set first and kept in the own copy.
    std::string MirroredGet(Position position);
    /// Keeps the value, and while attached writes it to the set.
    void MirroredLet(Position position, const std::string& value);
    /// The same under the error trap, reported with the context `word` + " " + class + "::" +
    /// `procedure`; a let that fails keeps the value in the own copy, and with `reportValue` the
    /// report names the value.
    std::string TrappedGet(Position position, std::string_view procedure);
    void TrappedLet(Position position, const std::string& value, std::string_view word, std::string_view procedure,
                    bool reportValue = false);
    void ReadAttribute(const std::string& name, const std::string& value);

    std::array<std::string, kEndPosition + 1> values_;  // by position; 0 unused
    std::shared_ptr<IRuzObject> object_;
    std::shared_ptr<IRuzAttributeSet> attributes_;
};
