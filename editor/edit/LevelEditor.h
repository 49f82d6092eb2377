#pragma once
// The level editor: the clip on frame 7 of the root timeline. Its four frames are its pages
// (1 name, 2 board, 3 test play, 4 share card); each frame script sets its page up, the OK
// button does the current page's step and the tabs move between the pages reached so far.
//
// The editor owns the level being made (mapinfo), the page-2 grid, the test board and the card;
// a new editor is made on every visit of frame 7 and everything goes with it.
#include "levels/SharedLevel.h"
#include "platform/Platform.h"
#include "platform/input/SwipeRecognizer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qr {
class QRCode;
}

namespace editor {

class TestBoard;
class ShareCard;

// Most cubes, normal and special together, that the editor lets a level hold.
inline constexpr int kMaxEditorCubes = 80;

// The editor clip; its class is registered under the art's symbol name (art::kEditorClip).
class LevelEditor : public platform::MovieClip {
public:
    LevelEditor();
    ~LevelEditor() override;

    // Pages.
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    int page() const { return currentFrame(); }

    // Whether the editor's buttons take touches (off while the panel slides).
    void setInputEnabled(bool on);

    // --- Board editing (page 2) ------------------------------------------------------------
    void upDown(platform::TouchEvent& e);
    void downDown(platform::TouchEvent& e);
    void leftDown(platform::TouchEvent& e);
    void rightDown(platform::TouchEvent& e);
    void yukariDown(platform::TouchEvent& e);
    void asagiDown(platform::TouchEvent& e);
    void makeDown(platform::TouchEvent& e);
    void smakeDown(platform::TouchEvent& e);
    void setEvents49();
    void removeEvents49();
    void movestart2(platform::TouchEvent& e);
    void moveon2(platform::TouchEvent& e);
    void moveup2(platform::TouchEvent& e);
    void gotoPosition();
    // Toggles a normal cube (setArray) or a special one (ssetArray) in a cell.
    enum class CubeKind { Normal, Special };
    void setArray(const std::string& code, CubeKind kind);
    void setKalan();
    void animateY(const platform::MovieClipPtr& button, double offset, double restY);

    // --- Timeline instances ----------------------------------------------------------------
    platform::MovieClipPtr OK, sayfaItem, close_mc, asilKup, normalKup, anormalKup;
    platform::MovieClipPtr sagust, solalt, solust, sagalt, yukari, asagi;
    platform::MovieClipPtr pressArea, pressArea2, refresh_mc, efektkup, mv;
    platform::TextFieldPtr leveltxt, createtxt, konumTxt, kalantxt, savetxt, savehint;

    // --- Editor state ----------------------------------------------------------------------
    int maxframe = 1;         // furthest page reached
    levels::SharedLevel mapinfo;      // the level being made
    bool notproper = false;   // the cursor cell is no valid start cell
    // Page 2 (set on every entry of the page).
    platform::MovieClipPtr kupContainer;
    std::array<int, 3> konum{8, 8, 8};  // cursor x, y, z
    std::vector<int> depo, sdepo;       // normal and special cubes, in the order made
    std::string oncekiElem = "888";     // the cell the cursor was drawn on last
    double startpointX = 240, startpointY = 370;
    double xArtis = 25, yArtis = 14;
    platform::SwipeRecognizer swipe2;  // swipes on pressArea2
    double pay = 30;                   // half-width of the swipe sectors, in degrees
    double degisken = 5;
    double normalKupY = 0, anormalKupY = 0, konumTxtY = 0;

    TestBoard& testBoard() { return *testBoard_; }
    ShareCard& shareCard() { return *card_; }

    // The grid cell of page 2 with that code, or null.
    platform::MovieClipPtr gridCell(const std::string& code) const;
    std::string cursorCode() const;

private:
    // OK and the tabs.
    void okDown(platform::TouchEvent& e);
    void tab1Down(platform::TouchEvent& e);
    void tab2Down(platform::TouchEvent& e);
    void tab3Down(platform::TouchEvent& e);
    void tab4Down(platform::TouchEvent& e);
    void nameStep();
    void boardStep();
    void testStep();
    void decoratePage(int page);
    void refuseStart();  // "not proper!" and the shake
    void pulse(const platform::MovieClipPtr& tab);
    bool tabOpen(int tab) const;
    // Page-2 set-up parts.
    void buildGrid();
    void addButtonListeners();
    void removeButtonListeners();
    // Leaves page 2 for page 3 (start cell confirmed) or for the card.
    void storeStartCell();
    void leaveBoardPage();
    // The card, built from the test board or from the page-2 grid.
    void buildCardFromTest();
    void buildCardFromGrid();
    void showCard();
    void moveCursor(int axis, int delta, int low, int high);
    bool startCellValid() const;
    bool holds(int code) const;
    void showCellText();

    std::unique_ptr<TestBoard> testBoard_;
    std::unique_ptr<ShareCard> card_;
    bool inputEnabled_ = true;
};

// The clip's art and class, under the editor's class name and the root's instance class.
void registerEditorSymbols();

}  // namespace editor
