/*
 * Builds the rate prompt's texts for a given game name, one entry per language. makeRateTexts()
 * walks a constant table in order and joins the name between two fragments to form title2; the
 * other texts pass through unchanged.
 */
#include "levels/RateTexts.h"

#include <array>

namespace levels {
namespace {

// The sentence is split around the name because its place differs by language: tr, jap and kor
// begin with it, so their beforeName is empty. Use "" there, not null, since a std::string is
// built from it.
struct RateRow {
    const char* code;
    const char* title1;
    const char* beforeName; // title2 up to the game's name
    const char* afterName;  // title2 after it
    const char* mes1;
    const char* mes2;
    const char* mes3;
};

// kLanguageCount sets the size: too many rows do not compile, but too few leave rows of null
// pointers that makeRateTexts() cannot read. Change the count and the rows together.
constexpr std::array<RateRow, kLanguageCount> kRows = {{
    {"eng", "Rate This App", "If you like ", ", please rate it!", "Rate Now", "Ask Me Later",
     "Don't ask again"},
    {"tr", "Puan Ver", "", "'ı beğendiysen, lütfen puan ver!", "Puan Ver", "Daha Sonra Sor",
     "Bir Daha Sorma"},
    {"alm", "Bewerte Diese App", "Wenn sie ", " mögen, bitte bewerten sie es!", "Jetzt Bewerten",
     "Frag mich später", "Frag nicht wieder"},
    {"chi", "为这个应用软件评分", "如果你喜欢", "，请评价它！", "现在就评价吧", "等会再问我",
     "不要再问了"},
    {"fra", "Évaluer L'application", "Si vous aimez ", ", veuillez l'évaluer!",
     "Évaluer maintenant", "Demande moi plus tard", "Ne pas demander à nouveau"},
    {"jap", "このアプリを評価する", "", "が好きなら、それを評価してください！", "今すぐ評価する",
     "あとで質問して", "もう一度聞かないで"},
    {"kor", "이 앱을 평가 해주세요", "", "을 좋아한다면, 그것을 평가 해주세요!", "지금 평가",
     "나중에 다시 확인", "다시 묻지 마라."},
    {"por", "Avalie Este Aplicativo", "Se você gosta de ", ", avalie-a!", "Avalie agora",
     "Pergunte-me mais tarde", "Não pergunte novamente"},
    {"rus", "Оцени это приложение", "Если вам нравится ", ", пожалуйста, оцените его!",
     "Оценить сейчас", "Спроси меня позже", "Не спрашивайте снова"},
    {"isp", "Califica esta aplicación", "Si te gusta ", ", por favor ,valúalo!", "Califica ahora",
     "Pregúntame luego", "No vuelvas a preguntar"},
    {"ita", "Valuta Questa Applicazione", "Se ti piace ", ", ti preghiamo di votare!",
     "Vota adesso", "Chiedimelo più tardi", "Non chiedere di nuovo"},
    {"hin", "इस ऐप्लिकेशन को रेट करे", "अगर आपको ", " पसंद है, तो कृपया इसे रेट करें!",
     "अब रेट करें", "मुझसे बाद में पूछना", "फिर से मत पूछो"},
}};

} // namespace

RateTexts makeRateTexts(std::string_view gameName) {
    RateTexts table;
    table.reserve(kRows.size());
    for (const RateRow& row : kRows) {
        std::string title2 = row.beforeName;
        // No space is added around the name, so the fragments carry their own: "vantu" in the eng
        // row gives "If you like vantu, please rate it!".
        title2 += gameName;
        title2 += row.afterName;
        table.emplace_back(row.code,
                           RateText{row.title1, std::move(title2), row.mes1, row.mes2, row.mes3});
    }
    return table;
}

} // namespace levels
