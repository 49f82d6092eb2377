#include "EditorFixture.h"

#include "editor/edit/art/EditorArt.h"
#include "platform/render/TextInk.h"

namespace editor::testing {
namespace {

TEST_F(EditorTest, OpensOnTheNamePage) {
    auto& e = openEditor();
    EXPECT_EQ(e.page(), 1);
    EXPECT_EQ(e.maxframe, 1);
    writePng("page1_empty");
    typeName("Ağaç Şiş");
    EXPECT_EQ(e.leveltxt->text(), "Ağaç Şiş");
    writePng("page1_named");
    tapOn(e.OK);
    EXPECT_EQ(e.page(), 2);
    EXPECT_EQ(e.mapinfo.name, "Ağaç Şiş");
    steps(40);
    writePng("page2_empty");
}

// A name longer than the field shows its end while it is typed, the caret after its last letter
// inside the field; once typed, it is shown from its first letter, cut at the right end only.
// Emoji stand within the field's height.
TEST_F(EditorTest, ALongNameShowsItsEndWhileTypedAndItsStartOnceTyped) {
    auto& e = openEditor();
    std::string thumbs;
    for (int i = 0; i < art::kMaxNameChars / 2; ++i) thumbs += "\U0001F44D\U0001F3FD";
    for (const std::string& name : {std::string(art::kMaxNameChars, 'W'),
                                   std::string("Büyük Mavi Merdivenler 2"), thumbs}) {
        SCOPED_TRACE(name);
        e.leveltxt->setText("");
        typeName(name);
        ASSERT_EQ(e.leveltxt->text(), name);
        ASSERT_GT(e.leveltxt->textWidth(), e.leveltxt->boxWidth()) << "the name fits the field";
        auto ink = [&] { return platform::textFieldInkBounds(*e.leveltxt); };
        EXPECT_LT(ink().x, 0) << "the name still shows its start while typed";
        EXPECT_LE(ink().right(), e.leveltxt->boxWidth() - platform::TextField::kGutter)
            << "the last letter is cut while typed";
        EXPECT_GT(ink().right(), e.leveltxt->boxWidth() - 12) << "the end is not at the right";
        EXPECT_TRUE(ink().top() >= 0 && ink().bottom() <= e.leveltxt->boxHeight())
            << "ink " << ink().top() << ".." << ink().bottom() << " in a field "
            << e.leveltxt->boxHeight() << " high";
        writePng(name[0] == 'W'   ? "page1_long_name_widest"
                 : name == thumbs ? "page1_long_name_emoji"
                                  : "page1_long_name");
        driver->pressKey(13);
        EXPECT_GE(ink().x, 0) << "the first letter is cut once typed";
        EXPECT_LT(ink().x, 6) << "the name does not start at the field's left once typed";
    }
}

// An input method that sends a flag or a family a code point at a time, the last one past the
// name's limit: the name keeps no half of it.
TEST_F(EditorTest, ANameTypedInPiecesKeepsNoHalfCharacterAtTheLimit) {
    struct Case {
        int letters;
        std::vector<std::string> pieces;
    } cases[] = {
        {art::kMaxNameChars - 1, {"\U0001F1EB", "\U0001F1F7"}},
        {art::kMaxNameChars - 4,
         {"\U0001F468", "\u200D", "\U0001F469", "\u200D", "\U0001F467", "\u200D",
          "\U0001F466"}},
    };
    auto& e = openEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces.size());
        e.leveltxt->setText("");
        const std::string letters(std::size_t(c.letters), 'a');
        typeName(letters);
        for (const std::string& piece : c.pieces) driver->typeText(piece);
        EXPECT_EQ(e.leveltxt->text(), letters);
    }
    tapOn(e.OK);
    EXPECT_EQ(e.mapinfo.name, std::string(std::size_t(art::kMaxNameChars - 4), 'a'));
}

}  // namespace
}  // namespace editor::testing
