// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of irregular forms, in front of each language's analyser: the
// forms an analyser gets wrong or not at all and that running text is full
// of (Swedish är is no form of ära, finns none of fin; English is is none of
// i). Lower-case UTF-8; several base forms are separated by "|", best first.
#include <utility>

#include "baseforms/analyser.h"

namespace baseforms {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// The negative verb's personal forms all lead to ei, and the object forms of the personal pronouns
// to their nominative. The row mapping ei to itself is not idle: a word with no row gives an empty
// list, while this one gives a list holding ei, so the table itself settles the answer.
constexpr Entry kFinnish[] = {
    {"ei", "ei"},     {"en", "ei"},      {"et", "ei"},      {"emme", "ei"},    {"ette", "ei"},
    {"eivät", "ei"},  {"minua", "minä"}, {"minut", "minä"}, {"sinua", "sinä"}, {"sinut", "sinä"},
    {"hänet", "hän"}, {"meidät", "me"},  {"teidät", "te"},  {"heidät", "he"},
};

// A base form is written in lower case even where English spells it otherwise, so me gives i. The
// rows as and this map a word to itself, which makes the lookup return that word instead of
// nothing, although as ends in s like a plural. Each row here has a single base, so her is only
// ever traced to she.
constexpr Entry kEnglish[] = {
    {"is", "be"},       {"are", "be"},    {"was", "be"},      {"were", "be"},        {"been", "be"},
    {"am", "be"},       {"being", "be"},  {"has", "have"},    {"had", "have"},       {"having", "have"},
    {"does", "do"},     {"did", "do"},    {"done", "do"},     {"goes", "go"},        {"went", "go"},
    {"gone", "go"},     {"men", "man"},   {"women", "woman"}, {"children", "child"}, {"people", "person"},
    {"better", "good"}, {"best", "good"}, {"worse", "bad"},   {"worst", "bad"},      {"its", "it"},
    {"us", "we"},       {"him", "he"},    {"her", "she"},     {"them", "they"},      {"me", "i"},
    {"as", "as"},       {"this", "this"}, {"these", "this"},  {"those", "that"},
};

// Rows match whole words and no inflection is derived from them, which is why störst and största,
// or poster and posterna, each need a row of their own. The row slutet holds two bases: slut,
// whose definite form it is, comes before the adjective sluten, whose neuter it is. Rows such as
// ens and sig keep the word as its own base.
constexpr Entry kSwedish[] = {
    {"är", "vara"},
    {"var", "vara"},
    {"varit", "vara"},
    {"vore", "vara"},
    {"finns", "finnas"},
    {"fanns", "finnas"},
    {"funnits", "finnas"},
    {"har", "ha"},
    {"hade", "ha"},
    {"haft", "ha"},
    {"kan", "kunna"},
    {"kunde", "kunna"},
    {"kunnat", "kunna"},
    {"ska", "skola"},
    {"skall", "skola"},
    {"skulle", "skola"},
    {"vill", "vilja"},
    {"ville", "vilja"},
    {"velat", "vilja"},
    {"blir", "bli"},
    {"blev", "bli"},
    {"blivit", "bli"},
    {"går", "gå"},
    {"gick", "gå"},
    {"gått", "gå"},
    {"gör", "göra"},
    {"gjorde", "göra"},
    {"gjort", "göra"},
    {"får", "få"},
    {"fick", "få"},
    {"fått", "få"},
    {"sa", "säga"},
    {"sade", "säga"},
    {"sagt", "säga"},
    {"tar", "ta"},
    {"tog", "ta"},
    {"tagit", "ta"},
    {"kom", "komma"},
    {"kommit", "komma"},
    {"ser", "se"},
    {"såg", "se"},
    {"sett", "se"},
    {"står", "stå"},
    {"stod", "stå"},
    {"stått", "stå"},
    {"vet", "veta"},
    {"visste", "veta"},
    {"vetat", "veta"},
    {"bör", "böra"},
    {"borde", "böra"},
    {"större", "stor"},
    {"störst", "stor"},
    {"största", "stor"},
    {"bättre", "bra"},
    {"bäst", "bra"},
    {"bästa", "bra"},
    {"sämre", "dålig"},
    {"sämst", "dålig"},
    {"mer", "mycket"},
    {"mera", "mycket"},
    {"mest", "mycket"},
    {"fler", "många"},
    {"flera", "många"},
    {"flest", "många"},
    {"äldre", "gammal"},
    {"äldst", "gammal"},
    {"mindre", "liten"},
    {"minst", "liten"},
    {"små", "liten"},
    {"lilla", "liten"},
    {"andra", "annan"},
    {"annat", "annan"},
    {"alla", "all"},
    {"allt", "all"},
    {"män", "man"},
    {"människor", "människa"},
    {"kvinnor", "kvinna"},
    {"böcker", "bok"},
    {"händer", "hand"},
    {"fötter", "fot"},
    {"ett", "en"},
    {"sitt", "sin"},
    {"sina", "sin"},
    {"mitt", "min"},
    {"mina", "min"},
    {"ditt", "din"},
    {"dina", "din"},
    {"vårt", "vår"},
    {"våra", "vår"},
    {"vilket", "vilken"},
    {"vilka", "vilken"},
    {"inget", "ingen"},
    {"inga", "ingen"},
    {"något", "någon"},
    {"några", "någon"},
    {"denna", "denne"},
    {"detta", "denne"},
    {"dessa", "denne"},
    {"sig", "sig"},
    {"vare", "vara"},
    {"stället", "ställe"},
    {"ens", "ens"},
    {"slutet", "slut|sluten"},
    {"poster", "post"},
    {"posterna", "post"},
    {"visas", "visa"},
};

// Keys are lower case here too, although German writes nouns with a capital: a caller has to
// lower-case the word first, since Ist would not match ist. The forms of the article all give der,
// and a contraction such as zum gives the preposition alone, zu, without its article. Participles
// are listed one by one, so gemacht being here does nothing for other participles in ge-.
constexpr Entry kGerman[] = {
    {"ist", "sein"},
    {"sind", "sein"},
    {"bin", "sein"},
    {"bist", "sein"},
    {"seid", "sein"},
    {"war", "sein"},
    {"waren", "sein"},
    {"wäre", "sein"},
    {"gewesen", "sein"},
    {"hat", "haben"},
    {"hast", "haben"},
    {"habt", "haben"},
    {"hatte", "haben"},
    {"hatten", "haben"},
    {"hätte", "haben"},
    {"gehabt", "haben"},
    {"wird", "werden"},
    {"wirst", "werden"},
    {"wurde", "werden"},
    {"wurden", "werden"},
    {"würde", "werden"},
    {"geworden", "werden"},
    {"kann", "können"},
    {"kannst", "können"},
    {"konnte", "können"},
    {"könnte", "können"},
    {"muss", "müssen"},
    {"musst", "müssen"},
    {"musste", "müssen"},
    {"will", "wollen"},
    {"willst", "wollen"},
    {"wollte", "wollen"},
    {"soll", "sollen"},
    {"sollte", "sollen"},
    {"darf", "dürfen"},
    {"durfte", "dürfen"},
    {"mag", "mögen"},
    {"möchte", "mögen"},
    {"weiß", "wissen"},
    {"wusste", "wissen"},
    {"gewusst", "wissen"},
    {"ging", "gehen"},
    {"gegangen", "gehen"},
    {"kam", "kommen"},
    {"gekommen", "kommen"},
    {"gab", "geben"},
    {"gegeben", "geben"},
    {"gibt", "geben"},
    {"nahm", "nehmen"},
    {"genommen", "nehmen"},
    {"nimmt", "nehmen"},
    {"sah", "sehen"},
    {"gesehen", "sehen"},
    {"sieht", "sehen"},
    {"stand", "stehen"},
    {"gestanden", "stehen"},
    {"fand", "finden"},
    {"gefunden", "finden"},
    {"blieb", "bleiben"},
    {"geblieben", "bleiben"},
    {"lag", "liegen"},
    {"hielt", "halten"},
    {"gehalten", "halten"},
    {"hält", "halten"},
    {"brachte", "bringen"},
    {"gebracht", "bringen"},
    {"dachte", "denken"},
    {"gedacht", "denken"},
    {"tat", "tun"},
    {"getan", "tun"},
    {"lief", "laufen"},
    {"gelaufen", "laufen"},
    {"läuft", "laufen"},
    {"schrieb", "schreiben"},
    {"geschrieben", "schreiben"},
    {"sprach", "sprechen"},
    {"gesprochen", "sprechen"},
    {"spricht", "sprechen"},
    {"las", "lesen"},
    {"gelesen", "lesen"},
    {"liest", "lesen"},
    {"hieß", "heißen"},
    {"geheißen", "heißen"},
    {"zog", "ziehen"},
    {"gezogen", "ziehen"},
    {"rief", "rufen"},
    {"gerufen", "rufen"},
    {"fuhr", "fahren"},
    {"gefahren", "fahren"},
    {"fährt", "fahren"},
    {"trug", "tragen"},
    {"getragen", "tragen"},
    {"trägt", "tragen"},
    {"traf", "treffen"},
    {"getroffen", "treffen"},
    {"trifft", "treffen"},
    {"schlug", "schlagen"},
    {"geschlagen", "schlagen"},
    {"fiel", "fallen"},
    {"gefallen", "fallen"},
    {"fällt", "fallen"},
    {"ließ", "lassen"},
    {"gelassen", "lassen"},
    {"lässt", "lassen"},
    {"gemacht", "machen"},
    {"gesagt", "sagen"},
    {"gezeigt", "zeigen"},
    {"gespielt", "spielen"},
    {"gestellt", "stellen"},
    {"gelegt", "legen"},
    {"gehört", "hören"},
    {"geändert", "ändern"},
    {"gespeichert", "speichern"},
    {"geöffnet", "öffnen"},
    {"geladen", "laden"},
    {"gelöscht", "löschen"},
    {"besser", "gut"},
    {"beste", "gut"},
    {"besten", "gut"},
    {"mehr", "viel"},
    {"meisten", "viel"},
    {"größer", "groß"},
    {"größte", "groß"},
    {"größten", "groß"},
    {"dem", "der"},
    {"den", "der"},
    {"des", "der"},
    {"die", "der"},
    {"das", "der"},
    {"einen", "ein"},
    {"einem", "ein"},
    {"einer", "ein"},
    {"eines", "ein"},
    {"eine", "ein"},
    {"zum", "zu"},
    {"zur", "zu"},
    {"vom", "von"},
    {"beim", "bei"},
    {"im", "in"},
    {"ins", "in"},
    {"am", "an"},
    {"ans", "an"},
};

// Estonian words that are, as they stand, mostly another word than the form
// the table gives: kuid "but" (not kuu "month"), peale "after, onto" (not
// pea "head"), veel "still" (not vesi "water"), kokku "together", lahti "open"
// (not laht "bay").
// The table lacks some common verbs, leaving a rarer reading alone:
// määrata is määrama's infinitive before it is määr's abessive.
constexpr Entry kEstonian[] = {
    {"kuid", "kuid"},
    {"peale", "peale"},
    {"alas", "alas"},
    {"määrata", "määrama|määr"},
    {"vajutada", "vajutama"},
    {"pead", "pidama|pea"},
    {"paremalt", "parem"},
    {"veel", "veel"},
    {"kokku", "kokku"},
    {"loomist", "loomine|loom"},
    {"lahti", "lahti"},
    {"tähist", "tähis"},
    {"määrasid", "määrama|määr"},
    {"suuna", "suund|suu"},
    {"sordi", "sortima|sort"},
    {"kohas", "koht"},
    {"kohale", "koht"},
    {"vea", "viga"},
    {"hallata", "haldama"},
};

// Words are compared byte by byte, so ё and е are different letters to the lookup. That is why нём
// and нем, её and ее, and всё and все stand here in pairs; a spelling without its own row is not
// found. Some forms belong to more than one word, and the row decides for one: им gives он, though
// it can also be a form of они.
constexpr Entry kRussian[] = {
    {"был", "быть"},    {"была", "быть"},      {"было", "быть"},        {"были", "быть"},
    {"будет", "быть"},  {"будут", "быть"},     {"есть", "быть"},        {"его", "он"},
    {"ему", "он"},      {"им", "он"},          {"нём", "он"},           {"нем", "он"},
    {"её", "она"},      {"ее", "она"},         {"ей", "она"},           {"ней", "она"},
    {"их", "они"},      {"ими", "они"},        {"них", "они"},          {"меня", "я"},
    {"мне", "я"},       {"мной", "я"},         {"тебя", "ты"},          {"тебе", "ты"},
    {"тобой", "ты"},    {"нас", "мы"},         {"нам", "мы"},           {"нами", "мы"},
    {"вас", "вы"},      {"вам", "вы"},         {"вами", "вы"},          {"людей", "люди"},
    {"людям", "люди"},  {"людьми", "люди"},    {"лучше", "хороший"},    {"лучший", "хороший"},
    {"хуже", "плохой"}, {"больше", "большой"}, {"меньше", "маленький"}, {"шёл", "идти"},
    {"шла", "идти"},    {"шли", "идти"},       {"пошёл", "пойти"},      {"пошла", "пойти"},
    {"это", "этот"},    {"эта", "этот"},       {"эти", "этот"},         {"того", "тот"},
    {"тому", "тот"},    {"тем", "тот"},        {"той", "тот"},          {"всё", "весь"},
    {"все", "весь"},    {"всех", "весь"},
};

// Takes the table by reference to an array so that N is deduced and one function serves tables of
// different lengths. The scan is linear and returns the first match, so rows need no sorting, but
// a second row with the same key would never be reached. The view returned points into a string
// literal and stays valid for the whole run.
template <std::size_t N>
std::string_view Find(const Entry (&table)[N], std::string_view word) {
  for (const Entry& e : table)
    if (e.first == word) return e.second;
  // An empty view can stand for "not in the table" because no row has an empty base.
  return {};
}

}  // namespace

// Looks the word up in the table chosen by the language number, 1 to 6 as in the cases below, and
// splits the row found into separate strings, keeping its order. The word must already be
// lower-case UTF-8, since nothing is folded here. An empty result means that the table has nothing
// to say about the word, or that the number has no table.
std::vector<std::string> IrregularForms(int language, std::string_view word) {
  std::string_view bases;
  // Each table is an array type with its own length, so they cannot share one variable or be
  // indexed by language; the switch names each of them for Find instead.
  switch (language) {
    case 1:
      bases = Find(kFinnish, word);
      break;
    case 2:
      bases = Find(kEnglish, word);
      break;
    case 3:
      bases = Find(kSwedish, word);
      break;
    case 4:
      bases = Find(kGerman, word);
      break;
    case 5:
      bases = Find(kEstonian, word);
      break;
    case 6:
      bases = Find(kRussian, word);
      break;
    // The view stays empty for other numbers, so the loop below does not run and the result is
    // empty.
    default:
      break;
  }
  std::vector<std::string> out;
  // Each round takes one base off the front. For slut|sluten the first round finds the bar at 4,
  // stores slut and leaves sluten; the second finds no bar, stores sluten and leaves nothing,
  // which ends the loop.
  while (!bases.empty()) {
    const std::size_t bar = bases.find('|');
    // Without a bar the length is npos, which substr cuts down to the rest of the view, so the
    // last or only base needs no case of its own.
    out.emplace_back(bases.substr(0, bar));
    // The test for npos is what ends the loop: npos + 1 wraps round to 0, and substr(0) would hand
    // back the same base for ever.
    bases = bar == std::string_view::npos ? std::string_view() : bases.substr(bar + 1);
  }
  return out;
}

}  // namespace baseforms
