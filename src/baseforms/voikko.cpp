// SPDX-License-Identifier: GPL-3.0-or-later
// Finnish through libvoikko's morphological analysis: the base form of each
// reading, a participle's verb, and a compound's last part as a hint.
#include <string_view>

#include "baseforms/analyser.h"
#include "baseforms/shared_library.h"

namespace baseforms {
namespace {

// libvoikko's C interface, bound at run time (libvoikko/voikko.h).
struct VoikkoHandle;
struct voikko_mor_analysis;
using InitFn = VoikkoHandle*(const char**, const char*, const char*);
using TerminateFn = void(VoikkoHandle*);
using AnalyzeFn = voikko_mor_analysis**(VoikkoHandle*, const char*);
using ValueFn = char*(const voikko_mor_analysis*, const char*);
using FreeValueFn = void(char*);
using FreeAnalysisFn = void(voikko_mor_analysis**);

// A participle's verb: WORDBASES begins "+teh(tehdä)+ty(+ty)"; the verb is
// the first part's base in brackets. A verb derived from another one is
// marked after it, "+määritel(määrittää)(+lä)+ty(+ty)": the participle's own
// verb is then the part's surface with that ending (määritellä), not the
// verb it was derived from.
std::string FirstPartBase(std::string_view wordbases) {
  const std::size_t open = wordbases.find('(');
  const std::size_t close = wordbases.find(')', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return {};
  const std::string_view base = wordbases.substr(open + 1, close - open - 1);
  if (base.empty() || base[0] == '+') return {};
  if (close + 2 < wordbases.size() && wordbases[close + 1] == '(' && wordbases[close + 2] == '+') {
    const std::size_t end = wordbases.find(')', close + 1);
    if (end == std::string_view::npos || wordbases[0] != '+') return {};
    return std::string(wordbases.substr(1, open - 1)) +
           std::string(wordbases.substr(close + 3, end - close - 3));
  }
  return std::string(base);
}

// A compound's last word: WORDBASES "+sana(sana)+kirja(kirja)" gives kirja.
// It is cut from the base form, which holds the earlier parts as they stand
// in the word, so a derived last part keeps its ending:
// "+elämän(elämä)+viisa(viisas)+us(+us)" gives viisaus, not viisas.
// Derivational endings alone and a single part give nothing.
std::string LastPartBase(std::string_view wordbases, std::string_view baseform) {
  int parts = 0;
  std::size_t lastStart = 0;
  std::size_t surface = 0;  // bytes of the parts' surfaces so far
  std::size_t at = 0;
  while ((at = wordbases.find('+', at)) != std::string_view::npos) {
    const std::size_t open = wordbases.find('(', at);
    const std::size_t close = wordbases.find(')', open);
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    const std::string_view base = wordbases.substr(open + 1, close - open - 1);
    if (!base.empty() && base[0] != '+') {
      ++parts;
      lastStart = surface;
    }
    surface += open - at - 1;
    at = close;
  }
  if (parts < 2 || lastStart == 0 || lastStart >= baseform.size()) return {};
  return std::string(baseform.substr(lastStart));
}

// Readings of proper names: a lower-case word copied from text is no name.
bool IsName(std::string_view wordClass) {
  return wordClass == "etunimi" || wordClass == "sukunimi" || wordClass == "paikannimi" ||
         wordClass == "nimi";
}

class Voikko final : public Analyser {
 public:
  Voikko(const DataPaths& paths, std::string& why) : library_(paths.voikkoLibrary, why) {
    if (!library_.Loaded()) return;
    if (!library_.Bind(init_, "voikkoInit", why) || !library_.Bind(terminate_, "voikkoTerminate", why) ||
        !library_.Bind(analyze_, "voikkoAnalyzeWordCstr", why) ||
        !library_.Bind(value_, "voikko_mor_analysis_value_cstr", why) ||
        !library_.Bind(freeValue_, "voikko_free_mor_analysis_value_cstr", why) ||
        !library_.Bind(freeAnalysis_, "voikko_free_mor_analysis", why))
      return;
    const char* error = nullptr;
    handle_ = init_(&error, "fi", paths.voikkoDictionary.empty() ? nullptr : paths.voikkoDictionary.c_str());
    if (handle_ == nullptr)
      why = std::string("no Finnish dictionary for libvoikko (") + (error ? error : "") + ")";
  }
  ~Voikko() override {
    if (handle_ != nullptr) terminate_(handle_);
  }
  Voikko(const Voikko&) = delete;
  Voikko& operator=(const Voikko&) = delete;

  bool Ready() const { return handle_ != nullptr; }

  std::vector<BaseForm> Analyse(const Word& word) override {
    std::vector<BaseForm> out;
    std::vector<BaseForm> compounds;
    voikko_mor_analysis** readings = analyze_(handle_, word.lower.c_str());
    if (readings == nullptr) return out;
    for (voikko_mor_analysis** r = readings; *r != nullptr; ++r) {
      if (IsName(Value(*r, "CLASS"))) continue;
      const std::string base = Value(*r, "BASEFORM");
      const std::string bases = Value(*r, "WORDBASES");
      if (!base.empty()) out.push_back({base, Origin::Voikko});
      if (!Value(*r, "PARTICIPLE").empty()) {
        const std::string verb = FirstPartBase(bases);
        if (!verb.empty()) out.push_back({verb, Origin::Voikko});
      }
      const std::string last = LastPartBase(bases, base);
      if (!last.empty()) compounds.push_back({last, Origin::CompoundPart});
    }
    freeAnalysis_(readings);
    // A compound's last part only after every full reading.
    out.insert(out.end(), compounds.begin(), compounds.end());
    return out;
  }

 private:
  std::string Value(const voikko_mor_analysis* reading, const char* key) const {
    char* v = value_(reading, key);
    if (v == nullptr) return {};
    std::string s(v);
    freeValue_(v);
    return s;
  }

  SharedLibrary library_;
  InitFn* init_ = nullptr;
  TerminateFn* terminate_ = nullptr;
  AnalyzeFn* analyze_ = nullptr;
  ValueFn* value_ = nullptr;
  FreeValueFn* freeValue_ = nullptr;
  FreeAnalysisFn* freeAnalysis_ = nullptr;
  VoikkoHandle* handle_ = nullptr;
};

}  // namespace

std::unique_ptr<Analyser> MakeVoikko(const DataPaths& paths, std::string& why) {
  auto v = std::make_unique<Voikko>(paths, why);
  if (!v->Ready()) return nullptr;
  return v;
}

}  // namespace baseforms
