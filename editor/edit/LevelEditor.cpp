/*
 * Takes the player from naming a level to a card that can be shared. A tap on OK goes through
 * okDown to the step for the current page; the steps record results in mapinfo and maxframe and
 * jump to the next frame, whose script sets that page up. mapinfo carries the name and start cell
 * on to the test board and the card, while maxframe limits which tabs respond. The start cell has
 * to be stored before the board page is left, because both later pages read it from mapinfo.
 */
#include "editor/edit/LevelEditor.h"

#include "editor/edit/ShareCard.h"
#include "editor/edit/TestBoard.h"
#include "editor/edit/art/EditorArt.h"
#include "tween/Tween.h"

namespace editor {

using platform::MovieClipPtr;
using platform::TouchEvent;
using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {
// Doubles as a state mark: boardStep compares the shown text with it to see whether the start cell
// was refused, so every place that shows it has to use this constant.
constexpr const char* kNotProper = "not proper!";
}

LevelEditor::LevelEditor() : MovieClip(art::kEditorClip) {
    bind("OK", OK);
    bind("sayfaItem", sayfaItem);
    bind("close_mc", close_mc);
    bind("asilKup", asilKup);
    bind("normalKup", normalKup);
    bind("anormalKup", anormalKup);
    bind("sagust", sagust);
    bind("solalt", solalt);
    bind("solust", solust);
    bind("sagalt", sagalt);
    bind("yukari", yukari);
    bind("asagi", asagi);
    bind("pressArea", pressArea);
    bind("pressArea2", pressArea2);
    bind("refresh_mc", refresh_mc);
    bind("efektkup", efektkup);
    bind("mv", mv);
    bind("leveltxt", leveltxt);
    bind("createtxt", createtxt);
    bind("konumTxt", konumTxt);
    bind("kalantxt", kalantxt);
    bind("savetxt", savetxt);
    bind("savehint", savehint);
    testBoard_ = std::make_unique<TestBoard>(*this);
    card_ = std::make_unique<ShareCard>(*this);
    addFrameScript(0, [this] { frame1(); });
    addFrameScript(1, [this] { frame2(); });
    addFrameScript(2, [this] { frame3(); });
    addFrameScript(3, [this] { frame4(); });
}

LevelEditor::~LevelEditor() = default;

void LevelEditor::setInputEnabled(bool on) {
    inputEnabled_ = on;
    setMouseChildren(on);
}

// --- Page set-up ---------------------------------------------------------------------------

void LevelEditor::decoratePage(int p) {
    // Indexed by p - 1, so p has to be 1 to 4: page 3 reads entry 2, giving a bar of 100 with tabs
    // 1 to 3 marked open.
    static constexpr double kBarWidth[] = {0, 50, 100, 150};
    for (int i = 1; i <= 4; ++i) {
        auto tab = sayfaItem->child<platform::MovieClip>("sayfa" + std::to_string(i));
        if (auto open = tab ? tab->getChildByName("acik") : nullptr) open->setAlpha(i <= p ? 1 : 0);
    }
    sayfaItem->requireChild("cubuk")->setWidth(kBarWidth[p - 1]);
    // An earlier slide, including page 4's delayed one, would otherwise go on pulling OK to its
    // old place.
    Tween::killTweensOf(OK);
    if (p == 4)
        Tween::to(OK, 0.5, {{prop::y, 382}}, {.ease = Strong::easeOut, .delay = 0.5});
    else
        Tween::to(OK, 0.5, {{prop::y, 42.6}}, {.ease = Strong::easeOut});
    // On page 2 this also wipes a leftover refusal text, which boardStep would read as a bad start
    // cell.
    konumTxt->setText(p == 2 ? "(x: 8, y: 8, z: 8)" : "");
}

void LevelEditor::frame1() {
    card_->reset();
    OK->child<platform::MovieClip>("cross")->gotoAndStop(2);
    notproper = false;
    stop();
    mv->setVisible(false);
    leveltxt->setText("");
    maxframe = 1;
    mapinfo = levels::SharedLevel::fresh();
    OK->addEventListener(TouchEvent::TOUCH_BEGIN, this, &LevelEditor::okDown);
    sayfaItem->requireChild("sayfa1")->addEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                        &LevelEditor::tab1Down);
    sayfaItem->requireChild("sayfa2")->addEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                        &LevelEditor::tab2Down);
    sayfaItem->requireChild("sayfa3")->addEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                        &LevelEditor::tab3Down);
    sayfaItem->requireChild("sayfa4")->addEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                        &LevelEditor::tab4Down);
    testBoard_->clearConfetti();
    decoratePage(1);
}

void LevelEditor::frame2() {
    decoratePage(2);
    kalantxt->setText("");
    asilKup->setVisible(false);
    // Shown here, whatever an earlier start selection or card build hid.
    for (const auto& shown : {pressArea2, normalKup, anormalKup}) shown->setVisible(true);
    kalantxt->setVisible(true);
    // The new container lands in front of what is already there, so pressArea2 and the two cube
    // buttons are added again after it to stay above the grid and keep receiving touches.
    kupContainer = platform::make<platform::MovieClip>();
    addChild(kupContainer);
    addChild(pressArea2);
    addChild(normalKup);
    addChild(anormalKup);
    kupContainer->setScaleX(0.8);
    kupContainer->setScaleY(0.8);
    kupContainer->setX(43);
    kupContainer->setY(55);

    // The cursor starts again at 8, 8, 8; oncekiElem below and the text set by decoratePage name
    // the same cell, so the three have to change together.
    konum = {8, 8, 8};
    depo.clear();
    sdepo.clear();
    oncekiElem = "888";
    startpointX = 240;
    startpointY = 370;
    xArtis = 25;
    yArtis = 14;
    swipe2 = {};
    pay = 30;
    normalKupY = normalKup->y();
    anormalKupY = anormalKup->y();
    // Holds the text's resting x, which refuseStart tweens back to after its shake.
    konumTxtY = konumTxt->x();
    setEvents49();

    buildGrid();
    setKalan();
    if (auto cell = gridCell(cursorCode())) {
        cell->requireChild("ustu")->setVisible(false);
        cell->requireChild("yesilkup")->setAlpha(1);
    }
    degisken = 5;
    addButtonListeners();
}

void LevelEditor::frame3() {
    decoratePage(3);
    stop();
    // start puts a new board container on top, so pressArea is raised after it; the other way
    // round the board would lie over the swipe area.
    testBoard_->start(mapinfo);
    addChild(pressArea);
    testBoard_->setEvents4();
}

void LevelEditor::frame4() {
    stop();
    decoratePage(4);
    card_->showSaveHint();
}

// --- OK ------------------------------------------------------------------------------------

void LevelEditor::okDown(TouchEvent&) {
    if (!inputEnabled_) return;
    OK->child<platform::MovieClip>("arkaEfekt")->gotoAndPlay(1);
    switch (page()) {
        case 1: nameStep(); break;
        case 2: boardStep(); break;
        case 3: testStep(); break;
        case 4: card_->save(); break;
    }
}

void LevelEditor::nameStep() {
    if (maxframe < 2) maxframe = 2;
    mapinfo.name = leveltxt->text().empty() ? "default" : leveltxt->text();
    gotoAndStop(2);
    createtxt->setText("swipe and use cubes to create map");
}

// Takes two taps. The first finds asilKup hidden, swaps the cube buttons for it and begins the
// choice of a start cell; the second finds it visible and either shakes the refusal or stores the
// cell and opens the test page. The visibility of asilKup tells the taps apart, and frame2 hides
// it again on entry.
void LevelEditor::boardStep() {
    if (!asilKup->visible()) {
        asilKup->setVisible(true);
        normalKup->setVisible(false);
        anormalKup->setVisible(false);
        if (auto cell = gridCell(cursorCode())) {
            cell->requireChild("ustu")->setVisible(true);
            cell->requireChild("yesilkup")->setAlpha(0.3);
        }
        if (!startCellValid()) konumTxt->setText(kNotProper);
        kalantxt->setVisible(false);
        createtxt->setText("select start point");
        return;
    }
    if (konumTxt->text() == kNotProper) {
        refuseStart();
        return;
    }
    // Raised, not assigned: confirming the board again after reaching page 4 leaves maxframe at 4.
    if (maxframe < 3) maxframe = 3;
    storeStartCell();
    leaveBoardPage();
    gotoAndStop(3);
}

void LevelEditor::testStep() {
    card_->kaydetti = false;
    buildCardFromTest();
}

void LevelEditor::refuseStart() {
    Tween::killTweensOf(konumTxt);
    // The nudge starts from the current x but the tween ends at the stored resting x, so quick
    // repeats do not drift: with a rest of 100, a second tap at 97 jumps to 87 and still returns
    // to 100.
    konumTxt->setX(konumTxt->x() - 10);
    konumTxt->setAlpha(0.3);
    Tween::to(konumTxt, 1, {{prop::x, konumTxtY}, {prop::alpha, 1}},
              {.ease = tween::Elastic::easeOut});
}

// --- Tabs ----------------------------------------------------------------------------------

bool LevelEditor::tabOpen(int tab) const {
    // With maxframe 3 on page 2, tab 3 answers, tab 4 is still closed and tab 2 is ignored as the
    // current page.
    return inputEnabled_ && maxframe >= tab && page() != tab;
}

void LevelEditor::pulse(const MovieClipPtr& tab) {
    Tween::killTweensOf(tab);
    tab->setScaleX(0.5);
    tab->setScaleY(0.5);
    Tween::to(tab, 1, {{prop::scaleX, 1}, {prop::scaleY, 1}}, {.ease = Strong::easeOut});
}

void LevelEditor::tab1Down(TouchEvent&) {}

void LevelEditor::tab2Down(TouchEvent&) {
    if (!tabOpen(2)) return;
    pulse(sayfaItem->child<platform::MovieClip>("sayfa2"));
    if (page() == 3) {
        testBoard_->leave();
        pressArea->setVisible(false);
    }
    gotoAndStop(2);
}

void LevelEditor::tab3Down(TouchEvent&) {
    if (!tabOpen(3)) return;
    if (page() == 2) {
        // Leaving by a tab skips boardStep's check, so the start cell is tested here through
        // notproper, then stored before frame3 passes mapinfo to the test board.
        if (notproper) {
            konumTxt->setText(kNotProper);
            refuseStart();
            return;
        }
        pulse(sayfaItem->child<platform::MovieClip>("sayfa3"));
        storeStartCell();
        leaveBoardPage();
    } else {
        pulse(sayfaItem->child<platform::MovieClip>("sayfa3"));
    }
    gotoAndStop(3);
}

void LevelEditor::tab4Down(TouchEvent&) {
    if (!tabOpen(4)) return;
    testBoard_->killMasterTweens();
    if (page() == 2) {
        if (notproper) {
            konumTxt->setText(kNotProper);
            refuseStart();
            return;
        }
        pulse(sayfaItem->child<platform::MovieClip>("sayfa4"));
        buildCardFromGrid();
    } else if (page() == 3) {
        pulse(sayfaItem->child<platform::MovieClip>("sayfa4"));
        card_->kaydetti = false;
        buildCardFromTest();
    }
}

// --- Leaving page 2 and building the card -----------------------------------------------

void LevelEditor::storeStartCell() { mapinfo.cubePos = std::stoi(cursorCode()); }

void LevelEditor::leaveBoardPage() {
    if (kupContainer && kupContainer->parent() == this) removeChild(kupContainer.get());
    removeButtonListeners();
    removeEvents49();
}

// A refused build returns before it has moved anything, so leaving at once keeps the test page
// playable; the press areas and listeners go only after success.
void LevelEditor::buildCardFromTest() {
    if (!card_->build(testBoard_->container(), ShareCard::Board::Test, testBoard_->master()))
        return;
    pressArea->setVisible(false);
    if (pressArea2) pressArea2->setVisible(false);
    testBoard_->removeEvents4();
    showCard();
}

void LevelEditor::buildCardFromGrid() {
    storeStartCell();
    pressArea2->setVisible(false);
    removeButtonListeners();
    removeEvents49();
    auto master = TestBoard::makeMasterCube();
    master->setName("ustaKup");
    // build places the master by its child index inside the board, so it has to be a child of the
    // container beforehand.
    kupContainer->addChild(master);
    card_->kaydetti = false;
    if (!card_->build(kupContainer, ShareCard::Board::Grid, master)) {
        // Nothing was moved: the page stays as it was.
        kupContainer->removeChild(master.get());
        pressArea2->setVisible(true);
        addButtonListeners();
        setEvents49();
        return;
    }
    showCard();
}

void LevelEditor::showCard() {
    // Page 4 counts as reached once a card exists.
    if (maxframe < 4) maxframe = 4;
    mv->setVisible(true);
    gotoAndStop(4);
}

void registerEditorSymbols() {
    art::registerEditorArt();
    platform::Symbols::defineClass<LevelEditor>(art::kEditorClip);
}

}  // namespace editor
