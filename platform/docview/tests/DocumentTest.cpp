#include "DocviewFakes.h"

#include <gtest/gtest.h>

namespace {

TEST(Document, UpdateAllViewsSkipsTheSenderAndPassesTheHint)
{
    CFakeDoc doc;
    CFakeView a, b, c;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&c);
    int object = 0;

    doc.UpdateAllViews(&b, 7, &object);

    ASSERT_EQ(a.updates.size(), 1u);
    EXPECT_TRUE(b.updates.empty());
    ASSERT_EQ(c.updates.size(), 1u);
    EXPECT_EQ(a.updates[0].sender, &b);
    EXPECT_EQ(a.updates[0].hint, 7);
    EXPECT_EQ(c.updates[0].object, &object);
}

TEST(Document, ViewsLeaveTheirDocumentWhenDestroyed)
{
    CFakeDoc doc;
    CFakeView kept;
    doc.AddView(&kept);
    {
        CFakeView gone;
        doc.AddView(&gone);
        EXPECT_EQ(gone.GetDocument(), &doc);
        EXPECT_EQ(doc.GetViews().size(), 2u);
    }
    EXPECT_EQ(doc.GetViews(), std::vector<CView*>{&kept});
}

TEST(Document, SetPathNameTitlesByFileNameAndFeedsTheRecentList)
{
    CScriptedHost host;
    CFakeDoc doc;
    doc.SetPathName("/tmp/track day/run1.kcd");
    doc.SetPathName("/tmp/side.kcd", false);
    EXPECT_EQ(doc.GetPathName(), "/tmp/side.kcd");
    EXPECT_EQ(doc.GetTitle(), "side.kcd");
    EXPECT_EQ(host.recent, std::vector<std::string>{"/tmp/track day/run1.kcd"});
}

struct SaveCase {
    const char* name;
    bool modified;
    std::string path;
    IDocHost::EAnswer answer;
    std::optional<std::string> saveAs;
    bool writeOk;
    // expectations
    bool result;
    bool asked;
    std::vector<std::string> written;
    bool errorReported;
    bool modifiedAfter;
};

TEST(Document, SaveModifiedFollowsTheAnswer)
{
    using A = IDocHost::EAnswer;
    const SaveCase cases[] = {
        {"unmodified: nothing asked", false, "/d/a.kcd", A::Cancel, {}, true, true, false, {}, false, false},
        {"cancel keeps it open", true, "/d/a.kcd", A::Cancel, {}, true, false, true, {}, false, true},
        {"no discards", true, "/d/a.kcd", A::No, {}, true, true, true, {}, false, true},
        {"yes saves under its path", true, "/d/a.kcd", A::Yes, {}, true, true, true, {"/d/a.kcd"}, false, false},
        {"yes on untitled asks for a path", true, "", A::Yes, "/d/new.kcd", true, true, true, {"/d/new.kcd"}, false, false},
        {"yes on untitled, dialog cancelled", true, "", A::Yes, std::nullopt, true, false, true, {}, false, true},
        {"failed write is reported and keeps the close back", true, "/d/a.kcd", A::Yes, {}, false, false, true, {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedHost host;
        host.saveAnswer = c.answer;
        host.saveAsPath = c.saveAs;
        CFakeDoc doc;
        doc.SetTitle("Untitled1");
        if (!c.path.empty())
            doc.SetPathName(c.path, false);
        doc.SetModifiedFlag(c.modified);
        doc.writeSucceeds = c.writeOk;

        EXPECT_EQ(doc.SaveModified(), c.result);
        EXPECT_EQ(!host.asked.empty(), c.asked);
        EXPECT_EQ(doc.written, c.written);
        EXPECT_EQ(!host.errors.empty(), c.errorReported);
        EXPECT_EQ(doc.IsModified(), c.modifiedAfter);
    }
}

TEST(Document, FailedSaveAsKeepsTheOldPathAndReportsWhy)
{
    CScriptedHost host;
    CFakeDoc doc;
    doc.SetPathName("/d/old.kcd", false);
    doc.SetModifiedFlag();
    doc.writeSucceeds = false;
    doc.reason = "No space left on device.";

    EXPECT_FALSE(doc.DoSave("/d/new.kcd"));

    EXPECT_EQ(doc.GetPathName(), "/d/old.kcd");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(host.errors, std::vector<std::string>{"/d/new.kcd\nNo space left on device."});
}

TEST(Document, AfterAFailedSaveSaveAsksWhereStartingFromThePathThatFailed)
{
    CScriptedHost host;
    CFakeDoc doc;
    doc.SetPathName("/ro/run1.kcd", false);
    doc.SetModifiedFlag();
    doc.writeSucceeds = false;
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_TRUE(host.suggestions.empty()) << "the first Save uses the path";

    doc.writeSucceeds = true;
    host.saveAsPath = std::nullopt;  // the dialog is cancelled: still nothing saved
    EXPECT_FALSE(doc.DoFileSave());
    host.saveAsPath = "/home/run1.kcd";
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(host.suggestions, (std::vector<std::string>{"/ro/run1.kcd", "/ro/run1.kcd"}));
    EXPECT_EQ(doc.written, std::vector<std::string>{"/home/run1.kcd"});
    EXPECT_EQ(doc.GetPathName(), "/home/run1.kcd");
    EXPECT_FALSE(doc.IsModified());

    // Saved once, Save uses the path again without asking.
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(host.suggestions.size(), 2u);
    EXPECT_EQ(doc.written.back(), "/home/run1.kcd");
}

TEST(Document, ClosingAfterAFailedSaveOffersAnotherPlace)
{
    CScriptedHost host;
    host.saveAnswer = IDocHost::EAnswer::Yes;
    CFakeDoc doc;
    doc.SetPathName("/full/run1.kcd", false);
    doc.SetModifiedFlag();
    doc.writeSucceeds = false;
    EXPECT_FALSE(doc.SaveModified());
    doc.writeSucceeds = true;
    host.saveAsPath = "/other/run1.kcd";
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(doc.written, std::vector<std::string>{"/other/run1.kcd"});
}

TEST(Document, SaveWithoutReasonUsesTheStandardReport)
{
    CScriptedHost host;
    CFakeDoc doc;
    doc.writeSucceeds = false;
    EXPECT_FALSE(doc.DoSave("/d/x.kcd"));
    EXPECT_EQ(host.errors, std::vector<std::string>{"/d/x.kcd\nFailed to save document."});
}

TEST(Document, SaveAsSuggestsTheTitleWithTheTemplateExtension)
{
    CScriptedHost host;
    CFakeTemplate t;
    CDocument* doc = t.tmpl.OpenDocumentFile("");
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->DoSave(""));
    EXPECT_EQ(host.suggestions, std::vector<std::string>{"Untitled1.kcd"});
}

TEST(Document, FrameCaptionNumbersFramesOnlyWhenThereAreSeveral)
{
    CScriptedHost host;
    CFakeTemplate t;
    CDocument* doc = t.tmpl.OpenDocumentFile("/d/run1.kcd");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(t.frames[0]->caption, "run1.kcd");

    CFrameWnd* second = t.tmpl.CreateNewFrame(*doc, nullptr);
    t.tmpl.InitialUpdateFrame(second, doc);
    EXPECT_EQ(t.frames[1]->caption, "run1.kcd:2");
    t.frames[0]->OnUpdateFrameTitle(true);
    EXPECT_EQ(t.frames[0]->caption, "run1.kcd:1");
}

} // namespace
