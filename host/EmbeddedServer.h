#pragma once
// The host program's server: the server double answering the methods the host's road calls. It
// stands where the engineering database would be: it hands out the configuration read from a file,
// serves one drawing (any reference opens it) whole or in batches, and answers a drawing's
// transaction by echoing it, each new item given a server reference of its own, and keeping what it
// accepted in the drawing it serves. The host can have it refuse a transaction, as a server does
// when the transaction aborts: the call ends with an error and the drawing stays as it was.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/ServedDrawing.h"
#include "host/ServerTranscript.h"
#include "platform/clienttools/ServerDouble.h"

class EmbeddedServer {
public:
    /// Every request and reply goes through the transcript, when there is one (the benchmarks keep
    /// none: summing up a reply parses it again). Fails (std::runtime_error naming it) when the
    /// configuration file cannot be read.
    EmbeddedServer(const std::string& configurationFile, std::shared_ptr<ServedDrawing> drawing,
                   std::shared_ptr<ServerTranscript> transcript);

    /// The server double the client library talks to.
    std::shared_ptr<ServerDouble> Double() const { return server_; }
    /// The drawing as the accepted transactions have left it.
    const ServedDrawing& Drawing() const { return *state_->Drawing; }
    /// A change made on the server by someone else: kept in the drawing and pushed to the sessions
    /// as an update ("ModifyDoc").
    void Push(const std::string& modifyDoc);
    /// The next transaction ends with the error number and text given; nothing of it is kept.
    void RefuseNextTransaction(int32_t number, std::string reason);
    /// The client ids accepted transactions named an item by alone, outside the transaction that
    /// made it, which no server can resolve, in the order met; forgotten once taken.
    std::vector<std::string> TakeUnresolvedNames() { return std::exchange(state_->Unresolved, {}); }
    /// Each node of the echoed transaction that names an item by "ClientId" alone (a represented
    /// object's reference aside, which the item's construct carries).
    static std::vector<std::string> UnresolvedNames(const std::string& reply);

    /// The transaction as its reply: each new item, an element inside a "Construct" or one of the
    /// halves of a "ConstructConnectorBySplit" that names its item by "ClientId" and has no server
    /// reference, gets "ServerReference" beside it, numbered on from `nextReference`; so does each
    /// new part in the `Parts` of any item the transaction sends, at any depth. A copy or clone of
    /// a represented object is answered by the construct of the item copied, where the copy, named
    /// by its client id, carries the reference it was given; the copy's own element is not echoed.
    static std::string EchoTransaction(const std::string& request, long long& nextReference);

private:
    // What the answers share with the server object.
    struct State {
        std::shared_ptr<ServedDrawing> Drawing;
        std::optional<ServerAnswer> Refusal;
        long long NextReference = 0;
        std::vector<std::string> Unresolved;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::shared_ptr<ServerDouble> server_ = std::make_shared<ServerDouble>();
};
