#pragma once
// The id map of one open drawing: from the server reference of every item on it to the item's client
// id, so that a server message naming an item finds its engine object without searching the drawing.
// Kept in HXAnnotationMaps under the drawing's map key; the operation context adds, changes and
// removes entries. Server references compare without regard to letter case; positions count from 1.
// Edits never fail: lookups and removals of an absent reference give nothing or do nothing. It also
// keeps, for as long as the drawing is open, the items a message or load left loose because what
// they refer to was not drawn, so that a later one drawing it hangs or connects them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/AwaitedReplies.h"
#include "core/HXAnnotationMapEntry.h"
#include "core/WaitingHangs.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/KeyedCollection.h"
#include "foundation/automation/TextCase.h"

class HXAnnotationMap : public virtual AutomationObject {
public:
    /// Stores the map key and the client id of the drawing's engine document.
    void Initialize(const std::string& key, const std::string& clientId);
    /// The key the map was made with (document server reference, "!" and status).
    const std::string& ServerReference() const { return serverReference_; }
    const std::string& ClientId() const { return clientId_; }
    void SetClientId(const std::string& clientId) { clientId_ = clientId; }

    /// Records an item. A reference already present has its client id updated and nothing is given
    /// back; otherwise the new entry is. An empty reference is not recorded.
    std::shared_ptr<HXAnnotationMapEntry> Add(const std::string& serverReference, const std::string& clientId);
    /// Updates the client id of a recorded item; an absent (or empty) reference changes nothing.
    void Change(const std::string& serverReference, const std::string& clientId);
    /// The entry of a reference, or at a 1-based position; nothing when there is none.
    std::shared_ptr<HXAnnotationMapEntry> Item(const std::string& serverReference) const {
        return entries_.ItemOr(serverReference, nullptr);
    }
    std::shared_ptr<HXAnnotationMapEntry> Item(int32_t position) const { return entries_.ItemOr(position, nullptr); }
    int32_t Count() const { return entries_.Count(); }
    /// Forgets an item; an absent reference or position is ignored.
    void Remove(const std::string& serverReference) { entries_.RemoveIfPresent(serverReference); }
    void Remove(int32_t position) { entries_.RemoveIfPresent(position); }
    /// The entries in the order they were added.
    std::vector<std::shared_ptr<HXAnnotationMapEntry>> NewEnum() const { return entries_.Values(); }

    /// What the user did to an item before the server answered its construct.
    enum class BeforeReply { Edited, Deleted };
    /// Notes it by the item's client id, by which the reply names it: the reply must neither draw a
    /// deleted item again nor undo an edit. A deletion outweighs an edit; "" is not noted.
    void NoteBeforeReply(const std::string& clientId, BeforeReply change) {
        if (clientId.empty()) return;
        auto& noted = beforeReply_[clientId];
        noted = std::max(noted, change);
    }
    /// A new object was sent under that client id, which the editor gave again once the object it
    /// named was deleted: what was noted of that one ends with it, and the reply naming the client id
    /// is the new object's.
    void NewObjectAt(const std::string& clientId) { beforeReply_.erase(clientId); }
    /// What awaits the server's reply on this drawing, and the changes that wait for it.
    AwaitedReplies& Awaited() { return awaited_; }
    /// Whether anything was noted before a reply: a reply asks for an item by its path only then.
    bool NotedBeforeReply() const { return !beforeReply_.empty(); }
    /// What was noted of the client id, once; nothing when nothing was.
    std::optional<BeforeReply> TakeBeforeReply(const std::string& clientId) {
        const auto noted = beforeReply_.find(clientId);
        if (noted == beforeReply_.end()) return std::nullopt;
        const BeforeReply change = noted->second;
        beforeReply_.erase(noted);
        return change;
    }

    /// The user deleted the item of that reference and its Delete went to the server: the server's
    /// Delete that confirms it finds nothing, which is no fault. "" is not noted.
    void NoteDeletionSent(const std::string& serverReference) {
        if (!serverReference.empty()) deletionsSent_.insert(ToLowerAscii(serverReference));
    }
    /// Whether the deletion of that reference was noted; the note stays for the server's Delete.
    bool DeletionSent(const std::string& serverReference) const {
        return deletionsSent_.contains(ToLowerAscii(serverReference));
    }
    /// Whether the deletion of that reference was noted, once.
    bool TakeDeletionSent(const std::string& serverReference) { return deletionsSent_.erase(ToLowerAscii(serverReference)) > 0; }

    /// The user deleted an item that takes the item of that reference with it, which has not come
    /// yet (a pipe's connect point in a later batch of the open): when it comes, it goes, not drawn.
    /// "" is not noted.
    void NoteDeletedBeforeDrawn(const std::string& serverReference) {
        if (!serverReference.empty()) deletedBeforeDrawn_.insert(ToLowerAscii(serverReference));
    }
    /// Whether that reference was noted so, once.
    bool TakeDeletedBeforeDrawn(const std::string& serverReference) {
        return deletedBeforeDrawn_.erase(ToLowerAscii(serverReference)) > 0;
    }
    /// An item left loose when its message or load ended, since the item it refers to was not
    /// drawn: kept for the drawing's later messages and loads, by the reference it awaits.
    void KeepLoose(WaitingHangs::Item item) {
        item.Earlier = true;
        loose_.Wait(std::move(item));
    }
    /// What was left loose for the item of that reference, in the order it was kept; kept no longer.
    std::vector<WaitingHangs::Item> TakeLooseFor(const std::string& serverReference) {
        return loose_.TakeWaitingFor(serverReference);
    }
    /// The server sent the item's element again: what it was left loose for holds no longer, nor
    /// what the user did to it before.
    void ForgetLoose(const std::string& serverReference) {
        loose_.Forget(serverReference);
        usersWord_.erase(ToLowerAscii(serverReference));
    }

    /// What the user last did to an item since the server's latest element for it, which a wait
    /// kept from that element must not undo.
    enum class UsersWord { Edited, Deleted };
    /// Notes the user's edit or deletion of the item of that reference; a deletion outweighs an
    /// edit and ends what it was left loose for. "" is not noted.
    void NoteUsersWord(const std::string& serverReference, UsersWord word) {
        if (serverReference.empty()) return;
        auto& noted = usersWord_[ToLowerAscii(serverReference)];
        noted = std::max(noted, word);
        if (word == UsersWord::Deleted) loose_.Forget(serverReference);
    }
    /// What the user did to the item since the server's latest element for it; nothing when nothing.
    std::optional<UsersWord> UsersWordOn(const std::string& serverReference) const {
        const auto noted = usersWord_.find(ToLowerAscii(serverReference));
        if (noted == usersWord_.end()) return std::nullopt;
        return noted->second;
    }

private:
    KeyedCollection<std::shared_ptr<HXAnnotationMapEntry>> entries_;
    std::unordered_map<std::string, BeforeReply> beforeReply_;
    AwaitedReplies awaited_;
    std::unordered_set<std::string> deletionsSent_;  // folded to lower case, as references compare
    std::unordered_set<std::string> deletedBeforeDrawn_;  // folded too
    WaitingHangs loose_;
    std::unordered_map<std::string, UsersWord> usersWord_;  // folded to lower case
    std::string serverReference_;
    std::string clientId_;
};
