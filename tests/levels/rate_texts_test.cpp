/*
 * Pins the rating texts that two level packs carry, language by language. A table of expected rows
 * is compared with the first pack entry by entry, by code and by texts. The second pack is held
 * against the same table after one word in title2 is swapped, so editing a row here moves both
 * expectations. The last test looks for either word in fields where it does not belong.
 */
#include "levels/LevelPack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levels {
namespace {

// One expected entry: a language code and its texts in the field order title1, title2, mes1, mes2,
// mes3.
struct Row {
    const char* code;
    RateText texts;
};

// Order matters, because the tests match rows to pack entries by index; "tr" has to stay at index
// 1 for the direct lookups there.
const std::vector<Row> kFirstPack = {
    {"eng", {"Rate This App", "If you like vantu, please rate it!", "Rate Now", "Ask Me Later", "Don't ask again"}},
    {"tr", {"Puan Ver", "vantu'ı beğendiysen, lütfen puan ver!", "Puan Ver", "Daha Sonra Sor", "Bir Daha Sorma"}},
    {"alm", {"Bewerte Diese App", "Wenn sie vantu mögen, bitte bewerten sie es!", "Jetzt Bewerten",
             "Frag mich später", "Frag nicht wieder"}},
    {"chi", {"为这个应用软件评分", "如果你喜欢vantu，请评价它！", "现在就评价吧", "等会再问我", "不要再问了"}},
    {"fra", {"Évaluer L'application", "Si vous aimez vantu, veuillez l'évaluer!", "Évaluer maintenant",
             "Demande moi plus tard", "Ne pas demander à nouveau"}},
    {"jap", {"このアプリを評価する", "vantuが好きなら、それを評価してください！", "今すぐ評価する", "あとで質問して",
             "もう一度聞かないで"}},
    {"kor", {"이 앱을 평가 해주세요", "vantu을 좋아한다면, 그것을 평가 해주세요!", "지금 평가", "나중에 다시 확인",
             "다시 묻지 마라."}},
    {"por", {"Avalie Este Aplicativo", "Se você gosta de vantu, avalie-a!", "Avalie agora", "Pergunte-me mais tarde",
             "Não pergunte novamente"}},
    {"rus", {"Оцени это приложение", "Если вам нравится vantu, пожалуйста, оцените его!", "Оценить сейчас",
             "Спроси меня позже", "Не спрашивайте снова"}},
    {"isp", {"Califica esta aplicación", "Si te gusta vantu, por favor ,valúalo!", "Califica ahora",
             "Pregúntame luego", "No vuelvas a preguntar"}},
    {"ita", {"Valuta Questa Applicazione", "Se ti piace vantu, ti preghiamo di votare!", "Vota adesso",
             "Chiedimelo più tardi", "Non chiedere di nuovo"}},
    {"hin", {"इस ऐप्लिकेशन को रेट करे", "अगर आपको vantu पसंद है, तो कृपया इसे रेट करें!", "अब रेट करें",
             "मुझसे बाद में पूछना", "फिर से मत पूछो"}},
};

int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    // Searching on from one byte after each hit counts overlapping matches as well: "aaa" holds
    // "aa" twice.
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(RateTexts, FirstPackHoldsTheTwelveEntriesByteForByte) {
    const lev pack;
    // Ends the test on a size mismatch, before the loop could index past the shorter list.
    ASSERT_EQ(pack.rateTexts.size(), kFirstPack.size());
    for (std::size_t i = 0; i < kFirstPack.size(); ++i) {
        EXPECT_EQ(pack.rateTexts[i].first, kFirstPack[i].code) << i;
        EXPECT_EQ(pack.rateTexts[i].second, kFirstPack[i].texts) << kFirstPack[i].code;
    }
}

TEST(RateTexts, SecondPackNamesTheGameQorvaneInTitle2Only) {
    const lev_2 pack;
    ASSERT_EQ(pack.rateTexts.size(), kFirstPack.size());
    EXPECT_EQ(pack.rateTexts[0].second.title2, "If you like qorvane, please rate it!");
    EXPECT_EQ(pack.rateTexts[1].second.title2, "qorvane'ı beğendiysen, lütfen puan ver!");
    for (std::size_t i = 0; i < kFirstPack.size(); ++i) {
        RateText expected = kFirstPack[i].texts;
        // Swaps the five bytes of "vantu" where they first stand, so "If you like vantu," becomes
        // "If you like qorvane,". A title2 without the word would make replace throw out_of_range.
        expected.title2.replace(expected.title2.find("vantu"), 5, "qorvane");
        EXPECT_EQ(pack.rateTexts[i].first, kFirstPack[i].code);
        EXPECT_EQ(pack.rateTexts[i].second, expected) << kFirstPack[i].code;
    }
}

TEST(RateTexts, EdgeCases) {
    const lev pack;
    const lev_2 pack2;
    const RateText& tr = pack.rateTexts[1].second;
    EXPECT_EQ(tr.title1, "Puan Ver");
    EXPECT_EQ(tr.title1, tr.mes1);
    for (const auto* table : {&pack.rateTexts, &pack2.rateTexts})
        for (const auto& [code, t] : *table) {
            // The table's address tells which pack the loop is on, and so which word its title2
            // must hold exactly once.
            const std::string name = table == &pack.rateTexts ? "vantu" : "qorvane";
            EXPECT_EQ(occurrences(t.title2, name), 1) << code;
            for (const std::string* other : {&t.title1, &t.mes1, &t.mes2, &t.mes3}) {
                EXPECT_EQ(occurrences(*other, "vantu"), 0) << code;
                EXPECT_EQ(occurrences(*other, "qorvane"), 0) << code;
            }
        }
}

} // namespace
} // namespace levels
