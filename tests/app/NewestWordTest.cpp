// What an item waits for, the owner it keeps while loose and where it stands follow the newest word
// of either side: the server's latest element for it, the user's latest edit, either side's delete.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserServiceInclude/library/IHXConnector.h"
#include "annotations/AttachData.h"
#include "annotations/MHXAttachData.h"
#include "core/ProxyUtilities.h"
#include "tests/app/FaultScenarios.h"
#include "tests/support/ServerDrawing.h"
#include "xml/XmlDom.h"
#include "xml/XmlProxyState.h"

namespace newest_word {

std::string Constructs(const std::string& elements) { return "<Construct>" + elements + "</Construct>"; }

std::string Batch(const std::string& elements, bool last) {
    return R"(<Document ServerReference="71" Status="2" Incremental="1" Last=")" + std::string(last ? "1" : "0") +
           R"(" Privileges="1">)" + elements + "</Document>";
}

std::string LineAt(const std::string& reference, int y) {
    const std::string at = std::to_string(y);
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process"><Primitive><Line2d x1="0" y1=")" +
           at + R"(" x2="40" y2=")" + at + R"("/></Primitive><SubClass/></AnnotationElement>)";
}

// A valve the server draws as equipment at (x, 40).
std::string ValveAt(const std::string& reference, int x) {
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Equipment" Type="Valve">)"
           R"(<Primitive><SymbolInstance SymbolReference="Valve.sym"><Transform IsReflected="False" RotationAngle="0" )"
           R"(ScaleFactor="1" ShiftX=")" + std::to_string(x) + R"(" ShiftY="40"/></SymbolInstance></Primitive>)"
           R"(<SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)";
}

// The hang of an item on `owner` at (x, y), and the transform that places it there.
std::string HungOn(const std::string& owner, int x, int y) {
    return R"(<AssemblyReference ServerReference=")" + owner + R"("><Attach x=")" + std::to_string(x) + R"(" y=")" +
           std::to_string(y) + R"("/></AssemblyReference>)";
}

std::string PlacedAt(int x, int y) {
    return R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX=")" + std::to_string(x) +
           R"(" ShiftY=")" + std::to_string(y) + R"("/>)";
}

// A flow label hung on the item of `owner` at (x, y), placed there.
std::string LabelAt(const std::string& reference, const std::string& owner, int x, int y) {
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Tags">)" + HungOn(owner, x, y) +
           R"(<Primitive><SmartLabel SymbolReference="Labels\Flow.sym">)" + PlacedAt(x, y) +
           R"(</SmartLabel></Primitive><SubClass><Label><Field Id="Flow" DataType="Real" Value="2"/></Label></SubClass>)"
           R"(</AnnotationElement>)";
}

// A note (an annotation symbol) hung on the item of `owner` at (x, y), placed there.
std::string NoteAt(const std::string& reference, const std::string& owner, int x, int y) {
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process">)" + HungOn(owner, x, y) +
           R"(<Primitive><SymbolInstance SymbolReference="FlowArrow.sym">)" + PlacedAt(x, y) +
           R"(</SymbolInstance></Primitive><SubClass><Symbol/></SubClass></AnnotationElement>)";
}

// The test drawing, the server echoing each transaction as its reply.
class EchoedDrawing {
public:
    EchoedDrawing() {
        drawing.server.Server().Answer(TestServer::Component, "DwgAppDiagram::Modify", [this](const ReceivedRequest& request) {
            if (!holding) return ServerAnswer{.ResponseText = request.RequestText};
            held.push_back(request.RequestText);
            return ServerAnswer{.ResponseText = R"(<ModifyDoc RequestorClientId="Session1" DocumentId="71" Status="2"/>)"};
        });
    }
    std::shared_ptr<IRuzObject> Drawn(const std::string& reference) {
        const auto entry = drawing.map->Item(reference);
        return entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
    }
    // The record the item would be written with; no reference when it hangs on nothing.
    AttachData Record(const std::string& reference) {
        AttachData record;
        MHXAttachData::NewAttachData(record);
        if (const auto object = Drawn(reference)) MHXAttachData::GetAssemblyRef(object, record);
        return record;
    }
    std::string Written(const std::string& reference) {
        const auto object = Drawn(reference);
        const auto written = object ? XML_IO::WrittenAlone(drawing.app->NewProxyFromObject(object), false) : nullptr;
        return written ? XmlText(written->Node) : "(not written)";
    }
    void Shift(const std::string& reference, double dx, double dy) {
        const auto shift = drawing.engine->GeometryServices()->CreateTransform();
        shift->SetTranslation(dx, dy);
        RuzAs<IRuzGraphic>(Drawn(reference))->Transform(shift);
    }
    // The edit ends and is sent; its reply waits until Deliver.
    void Send() { EndEdit(drawing); }
    void Deliver() {
        drawing.server.Pump();
        drawing.engine->RaiseIdle();
    }
    std::string LastSent() {
        const auto& requests = drawing.server.Server().Requests();
        return requests.empty() ? "" : requests.back().RequestText;
    }
    std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        for (const auto& warning : drawing.platform.Trace().Warnings()) texts.push_back(warning.Text);
        return texts;
    }

    ServerDrawing drawing;
    /// While set, the echoes wait in `held`, to be applied one at a time; the calls end with no change.
    bool holding = false;
    std::vector<std::string> held;
};

class NewestWordTest : public ::testing::Test, public EchoedDrawing {};

// A waiting item the user deletes, drawn again by the server on another owner, hangs there: the
// first element's wait ended with the deletion. Its construct comes in a batch or in a message
// between batches.
TEST_F(NewestWordTest, ADeletedWaitingItemDrawnAgainHangsWhereTheNewElementPutsIt) {
    const struct {
        const char* Name;
        std::string First, Again, Owner;
        bool AgainInBatch;
    } cases[] = {
        {"label on a line", LabelAt("L507", "A507", 5, 5), LabelAt("L507", "B507", 5, 5), LineAt("A507", 0), true},
        {"note on equipment", NoteAt("L507", "A507", 40, 40), NoteAt("L507", "E1", 40, 40), ValveAt("A507", 40), true},
        {"label, again between batches", LabelAt("L507", "A507", 5, 5), LabelAt("L507", "B507", 5, 5), LineAt("A507", 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EchoedDrawing fresh;
        fresh.drawing.Apply(Batch(c.First + LineAt("B507", 5), false));
        fresh.Drawn("L507")->Delete();
        fresh.Send();
        fresh.Deliver();
        fresh.drawing.Apply(c.AgainInBatch ? Batch(c.Again, false) : ServerDrawing::Modify(Constructs(c.Again)));
        const std::string owner = fresh.Record("L507").ServerReference;
        ASSERT_NE(owner, "");
        fresh.drawing.Apply(Batch(c.Owner, true));
        EXPECT_EQ(fresh.Record("L507").ServerReference, owner) << fresh.Written("L507");
        for (const auto& error : fresh.drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
    }
}

// The echo of a move comes after the user deleted the owner the move named: the item stays loose
// and names that owner no more, in what it sends next. For a pipe, the owner is the pump whose
// connect point its end was on.
TEST_F(NewestWordTest, AnEchoNamingAnOwnerTheUserDeletedSinceKeepsNoLooseReferenceToIt) {
    const struct {
        const char* Name;
        std::string Drawn;
        const char *Item, *Owner, *Named;
    } cases[] = {
        {"label on a line", "", "L2", "A1", "A1"},
        {"pipe end on a pump's connect point", Constructs(PlantPump("Pump.sym")) + Constructs(kPlantPipe), "1011", "1006", "1013"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EchoedDrawing fresh;
        WriteSymbol(fresh.drawing, "Pump.sym", PumpSymbol("Pump"));
        // The echo reads Label2 again, from the symbol file it names.
        WriteSymbol(fresh.drawing, "Labels/Tag.sym", "RUZ symbol 1\nname \"Tag\"\nrange 0 0 6 2\n");
        if (!c.Drawn.empty()) fresh.drawing.Apply(ServerDrawing::Modify(c.Drawn));
        fresh.holding = true;
        fresh.Shift(c.Item, 3, 0);
        fresh.Send();
        fresh.Drawn(c.Owner)->Delete();
        fresh.Send();
        fresh.Deliver();
        ASSERT_EQ(fresh.held.size(), 2u);
        fresh.holding = false;
        fresh.drawing.Apply(fresh.held[0]);
        ASSERT_EQ(fresh.Drawn(c.Owner), nullptr);
        fresh.Shift(c.Item, 3, 0);
        fresh.Send();
        EXPECT_EQ(fresh.LastSent().find(std::string(R"(ServerReference=")") + c.Named + R"(")"), std::string::npos)
            << fresh.LastSent();
        fresh.Deliver();
        fresh.drawing.Apply(fresh.held[1]);
        for (const auto& error : fresh.drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
    }
}

// What the server's delete leaves loose keeps the reference it lost, which the user's next edit
// sends as the server's copy has it; a later message drawing an item under it hangs it again (a
// pipe's end: connects it again), named in the trace.
TEST_F(NewestWordTest, WhatAServerDeleteLeftLooseHangsAgainWhenALaterMessageDrawsItsOwner) {
    const std::string deletePump = R"(<Delete><AnnotationElement ServerReference="1006"/></Delete>)";
    const struct {
        const char* Name;
        std::string Drawn, Deleted, Again;
        const char* Item;
        const char* Owner;  // what it hangs on, or the point its end is on
    } cases[] = {
        {"label on a pump", "", R"(<Delete><AnnotationElement ServerReference="E2"/></Delete>)", Constructs(ValveAt("E2", 0)),
         "L3", "E2"},
        {"note on a pump", Constructs(PlantPump("Pump.sym")) + Constructs(NoteAt("N1", "1006", 70, 12)), deletePump,
         Constructs(PlantPump("Pump.sym")), "N1", "1006"},
        {"pipe end on a connect point", Constructs(PlantPump("Pump.sym")) + Constructs(kPlantPipe), deletePump,
         Constructs(PlantPump("Pump.sym")), "1011", "1013"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EchoedDrawing fresh;
        WriteSymbol(fresh.drawing, "Pump.sym", PumpSymbol("Pump"));
        if (!c.Drawn.empty()) fresh.drawing.Apply(ServerDrawing::Modify(c.Drawn));
        const auto on = [&] {
            const auto object = fresh.Drawn(c.Item);
            if (object && object->Type() != ruzConnector2d) return fresh.Record(c.Item).ServerReference;
            std::shared_ptr<IRuzObject> point, carrier;
            int32_t ignored = 0;
            RuzAs<IRuzConnector>(object)->GetEnd(1, point, ignored, carrier);
            const auto item = point ? QueryInterface<IHXAnnotationItem>(fresh.drawing.app->NewProxyFromObject(point)) : nullptr;
            return item ? item->ServerId() : std::string();
        };
        ASSERT_EQ(on(), c.Owner);
        fresh.drawing.Apply(ServerDrawing::Modify(c.Deleted));
        ASSERT_EQ(on(), "");
        fresh.Shift(c.Item, 1, 0);
        fresh.Send();
        fresh.Deliver();
        EXPECT_NE(fresh.drawing.server.Server().Requests().back().RequestText.find(
                      std::string(R"(ServerReference=")") + c.Owner + R"(")"),
                  std::string::npos)
            << fresh.drawing.server.Server().Requests().back().RequestText;
        fresh.drawing.platform.Trace().Clear();

        fresh.drawing.Apply(ServerDrawing::Modify(c.Again));

        EXPECT_EQ(on(), c.Owner);
        bool named = false;
        for (const auto& line : fresh.drawing.platform.Trace().Traces())
            named = named || line.Text.find(std::string(c.Item) + ", left loose by an earlier message") != std::string::npos;
        EXPECT_TRUE(named);
        for (const auto& error : fresh.drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
    }
}

// The user moves an item that waits for its owner, and the move is sent; its reply is late. When
// the owner comes the item hangs on it where the user put it, not where the first element did.
TEST_F(NewestWordTest, AWaitingItemTheUserMovedHangsWhereTheUserPutIt) {
    const struct {
        const char* Name;
        std::string Item, Owner;
    } cases[] = {
        {"label on a line", LabelAt("L508", "A508", 5, 5), LineAt("A508", 5)},
        {"note on equipment", NoteAt("L508", "A508", 5, 5), ValveAt("A508", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EchoedDrawing fresh;
        fresh.holding = true;
        fresh.drawing.Apply(Batch(c.Item, false));
        fresh.Shift("L508", 3, 0);
        fresh.Send();
        ASSERT_NE(fresh.LastSent().find(R"(ShiftX="8")"), std::string::npos) << fresh.LastSent();
        fresh.drawing.Apply(Batch(c.Owner, true));

        EXPECT_EQ(fresh.Record("L508").ServerReference, "A508");
        const std::string written = fresh.Written("L508");
        EXPECT_NE(written.find(R"(ShiftX="8" ShiftY="5")"), std::string::npos) << written;
        for (const auto& error : fresh.drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
    }
}

// A reply that finds the pump by its client id but names no reference would take the pump's off
// it: refused whole, with one warning, before the swap it carries is made.
TEST_F(NewestWordTest, AReplyElementWithoutAReferenceIsRefusedWholeAndTheItemKeepsItsOwn) {
    const auto pump = Drawn("E1");
    const std::string clientId = drawing.map->Item("E1")->ClientId();
    const std::string before = Written("E1");
    drawing.Apply(R"(<ModifyDoc RequestorClientId="Session1" DocumentId="71" Status="2"><Modify><AnnotationElement ClientId=")" +
                  clientId + R"(" ServerReference="" Category="Equipment" Type="Valve"><Primitive><SymbolInstance )"
                  R"(SymbolReference="Valve.sym"><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="0" )"
                  R"(ShiftY="0"/></SymbolInstance></Primitive><SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)"
                  R"(</Modify></ModifyDoc>)");

    EXPECT_EQ(Drawn("E1"), pump);
    EXPECT_EQ(Written("E1"), before);
    EXPECT_EQ(Record("L1").ServerReference, "E1");
    EXPECT_EQ(Warnings().size(), 1u);
    for (const auto& error : drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
}

// The user deletes a pipe while the open has still to bring what goes with it: its connect point
// and its arrow go when they come, not drawn, and the server is told.
TEST_F(NewestWordTest, WhatGoesWithAnItemTheUserDeletedBeforeItCameGoesWhenItComes) {
    WriteSymbol(drawing, "Pump.sym", PumpSymbol("Pump"));
    const std::string arrow =
        R"(<AnnotationElement ServerReference="1020" Category="Process"><AssemblyReference ServerReference="1011">)"
        R"(<Attach PrimitiveIndex="1" x="50" y="12"/></AssemblyReference><Primitive><SymbolInstance )"
        R"(SymbolReference="FlowArrow.sym"><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" )"
        R"(ShiftX="50" ShiftY="12"/></SymbolInstance></Primitive><SubClass><Arrow Orientation="Positive"/>)"
        R"(</SubClass></AnnotationElement>)";
    drawing.Apply(Batch(kPlantPipe, false));
    Drawn("1011")->Delete();
    Send();
    Deliver();
    const size_t requests = drawing.server.Server().Requests().size();

    drawing.Apply(Batch(PlantPump("Pump.sym") + arrow, true));

    EXPECT_NE(Drawn("1006"), nullptr);
    EXPECT_EQ(Drawn("1013"), nullptr);
    EXPECT_EQ(Drawn("1020"), nullptr);
    std::string sent;
    for (size_t at = requests; at < drawing.server.Server().Requests().size(); ++at)
        sent += drawing.server.Server().Requests()[at].RequestText;
    for (const char* gone : {"1013", "1020"})
        EXPECT_NE(sent.find(std::string(R"(<Delete><AnnotationElement ServerReference=")") + gone + R"(")"), std::string::npos)
            << gone << " in " << sent;
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    for (const auto& error : drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
}

}  // namespace newest_word
