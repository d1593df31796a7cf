# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a frequency list of word forms into a list of the 1,000 most frequent
lemmas, leaving out function words and names.

Input (STEMS): one line per form, most frequent first: the form, then the
lemmatiser's candidate lemmas; "-" as the only candidate means "not a lemma of
its own" (a function word or a name by the lemmatiser's analysis), no
candidate means "unknown to the lemmatiser" (names, foreign words, typing
errors). Both are left out.

On top of the lemmatiser's answer come, per language: a table of irregular
forms; for German, noun plurals and past participles; for Estonian, whose
Hunspell dictionary lists word forms rather than stems, rules for the case
endings and verb endings checked against that dictionary. Then the closed
word classes (pronouns, articles, conjunctions, adpositions, particles,
interjections) are left out, and so are forms Voikko knows only as names.

    python3 lemmatise.py LANG STEMS > LANG.txt
"""
import lzma
import os
import re
import subprocess
import sys

# Frequent forms the lemmatisers get wrong, and their lemmas.
IRREGULAR = {
    'en': {'is': 'be', 'are': 'be', 'was': 'be', 'were': 'be', 'am': 'be', 'been': 'be', 'has': 'have',
           'had': 'have', 'did': 'do', 'does': 'do', 'as': 'as', 'us': 'we', 'news': 'news', 'its': 'it',
           'his': 'he', 'her': 'she', 'them': 'they', 'him': 'he', 'me': 'i', 'our': 'we', 'your': 'you',
           'my': 'i', 'their': 'they', 'made': 'make', 'said': 'say', 'found': 'find', 'got': 'get',
           'went': 'go', 'took': 'take', 'left': 'leave', 'best': 'good', 'better': 'good'},
    'sv': {'hej': 'hej', 'är': 'vara', 'var': 'vara', 'varit': 'vara', 'har': 'ha', 'hade': 'ha', 'haft': 'ha',
           'kan': 'kunna', 'kunde': 'kunna', 'kunnat': 'kunna', 'ska': 'ska', 'skulle': 'ska', 'vill': 'vilja',
           'ville': 'vilja', 'velat': 'vilja', 'gör': 'göra', 'gjorde': 'göra', 'gjort': 'göra', 'får': 'få',
           'fick': 'få', 'fått': 'få', 'kom': 'komma', 'kommer': 'komma', 'kommit': 'komma', 'vet': 'veta',
           'visste': 'veta', 'vetat': 'veta', 'sa': 'säga', 'sade': 'säga', 'sagt': 'säga', 'säger': 'säga',
           'går': 'gå', 'gick': 'gå', 'gått': 'gå', 'blir': 'bli', 'blev': 'bli', 'blivit': 'bli',
           'ser': 'se', 'såg': 'se', 'sett': 'se', 'tar': 'ta', 'tog': 'ta', 'tagit': 'ta', 'måste': 'måste',
           'det': 'det', 'de': 'de', 'ni': 'ni', 'hur': 'hur', 'bara': 'bara', 'ja': 'ja',
           'mig': 'jag', 'dig': 'du', 'honom': 'han', 'henne': 'hon', 'oss': 'vi', 'er': 'ni', 'dem': 'de',
           'min': 'min', 'mitt': 'min', 'mina': 'min', 'din': 'din', 'ditt': 'din', 'dina': 'din',
           'sin': 'sin', 'sitt': 'sin', 'sina': 'sin', 'ett': 'en', 'den': 'den', 'sig': 'sig',
           'finns': 'finnas', 'fanns': 'finnas', 'hände': 'hända', 'bättre': 'bra', 'bäst': 'bra',
           'mer': 'mycket', 'mest': 'mycket', 'allt': 'all', 'alla': 'all', 'något': 'någon',
           'några': 'någon', 'inget': 'ingen', 'inga': 'ingen', 'andra': 'annan', 'annat': 'annan'},
    'de': {'ist': 'sein', 'bin': 'sein', 'bist': 'sein', 'sind': 'sein', 'seid': 'sein', 'war': 'sein',
           'waren': 'sein', 'warst': 'sein', 'gewesen': 'sein', 'wäre': 'sein', 'wären': 'sein', 'sei': 'sein',
           'hat': 'haben', 'habe': 'haben', 'hab': 'haben', 'hast': 'haben', 'hatte': 'haben', 'hätte': 'haben',
           'habt': 'haben', 'gehabt': 'haben', 'kann': 'können', 'kannst': 'können', 'konnte': 'können',
           'könnte': 'können', 'muss': 'müssen', 'musst': 'müssen', 'musste': 'müssen', 'will': 'wollen',
           'willst': 'wollen', 'wollte': 'wollen', 'soll': 'sollen', 'sollte': 'sollen', 'darf': 'dürfen',
           'darfst': 'dürfen', 'magst': 'mögen', 'möchten': 'mögen', 'möchte': 'mögen', 'weiß': 'wissen',
           'weißt': 'wissen', 'wusste': 'wissen', 'wird': 'werden', 'wirst': 'werden', 'wurde': 'werden',
           'würde': 'werden', 'worden': 'werden', 'geworden': 'werden', 'das': 'der', 'die': 'der',
           'den': 'der', 'dem': 'der', 'des': 'der', 'eine': 'ein', 'einen': 'ein', 'einem': 'ein',
           'einer': 'ein', 'eines': 'ein', 'mich': 'ich', 'mir': 'ich', 'dich': 'du', 'dir': 'du',
           'uns': 'wir', 'euch': 'ihr', 'ihn': 'er', 'ihm': 'er', 'ihnen': 'sie', 'mein': 'mein',
           'meine': 'mein', 'deine': 'dein', 'seine': 'sein', 'ihre': 'ihr', 'unsere': 'unser',
           'keine': 'kein', 'nichts': 'nichts', 'alles': 'alle', 'was': 'was', 'dass': 'dass',
           'mehr': 'viel', 'besser': 'gut', 'best': 'gut', 'diese': 'dieser', 'dieses': 'dieser',
           'diesen': 'dieser', 'welch': 'welcher', 'alten': 'alt', 'bös': 'böse', 'schlimm': 'schlimm',
           'gottes': 'Gott', 'herzen': 'Herz', 'namen': 'Name', 'hände': 'Hand', 'aug': 'Auge'},
    'ru': {'есть': 'быть', 'людей': 'человек', 'люди': 'человек'},
    'et': {'on': 'olema', 'olen': 'olema', 'oled': 'olema', 'oli': 'olema', 'olin': 'olema', 'olid': 'olema',
           'oleme': 'olema', 'olete': 'olema', 'olnud': 'olema', 'ole': 'olema', 'pole': 'olema',
           'olla': 'olema', 'oleks': 'olema', 'polnud': 'olema', 'poleks': 'olema', 'olevat': 'olema',
           'ma': 'mina', 'mu': 'mina', 'mind': 'mina', 'mul': 'mina', 'mulle': 'mina', 'minu': 'mina',
           'sa': 'sina', 'su': 'sina', 'sind': 'sina', 'sul': 'sina', 'sulle': 'sina', 'sinu': 'sina',
           'ta': 'tema', 'teda': 'tema', 'tal': 'tema', 'talle': 'tema', 'me': 'meie', 'meid': 'meie',
           'meil': 'meie', 'te': 'teie', 'teid': 'teie', 'teil': 'teie', 'nad': 'nemad', 'neid': 'nemad',
           'neil': 'nemad', 'seda': 'see', 'selle': 'see', 'sellest': 'see', 'mida': 'mis', 'midagi': 'miski',
           'saa': 'saama', 'saan': 'saama', 'saad': 'saama', 'sain': 'saama', 'saanud': 'saama', 'sai': 'saama',
           'saada': 'saama', 'saame': 'saama', 'saate': 'saama', 'tea': 'teadma', 'tean': 'teadma',
           'tead': 'teadma', 'teadnud': 'teadma', 'teate': 'teadma', 'teadis': 'teadma', 'teavad': 'teadma',
           'tahan': 'tahtma', 'tahad': 'tahtma', 'tahab': 'tahtma', 'taha': 'tahtma', 'tahaks': 'tahtma',
           'tahate': 'tahtma', 'tahavad': 'tahtma', 'lähme': 'minema', 'läks': 'minema', 'mine': 'minema',
           'lähen': 'minema', 'lähed': 'minema', 'läinud': 'minema', 'minna': 'minema', 'lähe': 'minema',
           'läksid': 'minema', 'läksin': 'minema', 'läksime': 'minema', 'lähevad': 'minema', 'minge': 'minema',
           'ütles': 'ütlema', 'ütle': 'ütlema', 'öelnud': 'ütlema', 'öelda': 'ütlema', 'ütlesid': 'ütlema',
           'ütled': 'ütlema', 'tegi': 'tegema', 'teha': 'tegema', 'tee': 'tegema', 'teen': 'tegema',
           'teinud': 'tegema', 'tehtud': 'tegema', 'teevad': 'tegema', 'tehke': 'tegema', 'näe': 'nägema',
           'näed': 'nägema', 'näinud': 'nägema', 'nägi': 'nägema', 'näha': 'nägema', 'tule': 'tulema',
           'tuleb': 'tulema', 'tulnud': 'tulema', 'tulla': 'tulema', 'anna': 'andma', 'andnud': 'andma',
           'anda': 'andma', 'lase': 'laskma', 'lasta': 'laskma', 'laske': 'laskma', 'lasknud': 'laskma',
           'pead': 'pidama', 'peab': 'pidama', 'peaks': 'pidama', 'pidi': 'pidama', 'pidanud': 'pidama',
           'peate': 'pidama', 'peavad': 'pidama', 'võin': 'võima', 'võib': 'võima', 'võinud': 'võima',
           'võime': 'võima', 'tunned': 'tundma', 'tundnud': 'tundma', 'usu': 'uskuma',
           'uskunud': 'uskuma', 'oota': 'ootama', 'oodake': 'ootama', 'oodanud': 'ootama', 'räägi': 'rääkima',
           'rääkinud': 'rääkima', 'vaja': 'vaja', 'suuda': 'suutma', 'suudad': 'suutma', 'suutnud': 'suutma',
           'tapa': 'tapma', 'tappa': 'tapma', 'tapnud': 'tapma', 'lõpeta': 'lõpetama', 'aita': 'aitama',
           'aidake': 'aitama', 'vett': 'vesi', 'vee': 'vesi', 'käes': 'käsi', 'käega': 'käsi', 'käest': 'käsi',
           'ööga': 'öö', 'aega': 'aeg', 'aja': 'aeg', 'ajal': 'aeg', 'ajaga': 'aeg', 'asja': 'asi',
           'asju': 'asi', 'asjaga': 'asi', 'mehe': 'mees', 'meest': 'mees', 'mehi': 'mees', 'mehega': 'mees',
           'naise': 'naine', 'naisega': 'naine', 'lapse': 'laps', 'last': 'laps', 'lapsi': 'laps',
           'lapsega': 'laps', 'inimesed': 'inimene', 'inimesi': 'inimene', 'inimese': 'inimene',
           'inimest': 'inimene', 'inimeste': 'inimene', 'päeva': 'päev', 'tööd': 'töö', 'tööga': 'töö',
           'nime': 'nimi', 'nimega': 'nimi', 'surma': 'surm', 'silma': 'silm', 'silmaga': 'silm',
           'meile': 'meie', 'teile': 'teie', 'neile': 'nemad', 'nende': 'nemad', 'neist': 'nemad',
           'meist': 'meie', 'ennast': 'ise', 'end': 'ise', 'enda': 'ise', 'ühe': 'üks', 'mõned': 'mõni',
           'mõne': 'mõni', 'mõnda': 'mõni', 'kõige': 'kõik', 'kõike': 'kõik', 'kõiki': 'kõik',
           # Adverbs that Wiktionary's table of forms gives to a noun.
           'ammu': 'ammu', 'kõrini': 'kõrini', 'järele': 'järele', 'päralt': 'päralt', 'lahe': 'lahe',
           'kiirelt': 'kiiresti', 'korda': 'kord', 'kanna': 'kandma', 'vea': 'viga',
           # Forms that the table also gives to a related word ("kaduma" lists "kaotama").
           'kaotasin': 'kaotama', 'kaotanud': 'kaotama', 'kaotada': 'kaotama', 'kaotas': 'kaotama',
           'kaotasid': 'kaotama', 'kaotasime': 'kaotama', 'kaotad': 'kaotama', 'kaota': 'kaotama',
           'kaotan': 'kaotama', 'kaotame': 'kaotama', 'kaotab': 'kaotama', 'laua': 'laud', 'lauale': 'laud',
           'laual': 'laud', 'lauda': 'laud', 'hoolt': 'hool', 'peole': 'pidu', 'peol': 'pidu',
           'soovitan': 'soovitama', 'tekitab': 'tekitama', 'näidata': 'näitama', 'näidanud': 'näitama',
           'näidake': 'näitama'},
}

# German strong and irregular verbs: infinitive, past stem, past participle,
# third person singular present where its vowel changes, subjunctive II stem.
# Their forms, and those of their compounds with the common prefixes, go into
# the table of irregular forms.
GERMAN_STRONG_VERBS = '''bleiben blieb geblieben - - | bringen brachte gebracht - brächte |
    denken dachte gedacht - dächte | essen aß gegessen isst - | fahren fuhr gefahren fährt führe |
    fallen fiel gefallen fällt - | fangen fing gefangen fängt - | finden fand gefunden - fände |
    fliegen flog geflogen - - | geben gab gegeben gibt gäbe | gehen ging gegangen - ginge |
    gewinnen gewann gewonnen - - | halten hielt gehalten hält - | hängen hing gehangen - - |
    heißen hieß geheißen - - | helfen half geholfen hilft - | kennen kannte gekannt - - |
    kommen kam gekommen - käme | lassen ließ gelassen lässt - | laufen lief gelaufen läuft - |
    lesen las gelesen liest - | liegen lag gelegen - läge | lügen log gelogen - - |
    nehmen nahm genommen nimmt - | nennen nannte genannt - - | rufen rief gerufen - - |
    scheinen schien geschienen - - | schießen schoss geschossen - - | schlafen schlief geschlafen schläft - |
    schlagen schlug geschlagen schlägt - | schließen schloss geschlossen - - |
    schreiben schrieb geschrieben - - | schreien schrie geschrien - - | sehen sah gesehen sieht sähe |
    singen sang gesungen - - | sitzen saß gesessen - - | sprechen sprach gesprochen spricht - |
    springen sprang gesprungen - - | stehen stand gestanden - stünde | stehlen stahl gestohlen stiehlt - |
    sterben starb gestorben stirbt - | tragen trug getragen trägt - | treffen traf getroffen trifft - |
    trinken trank getrunken - - | tun tat getan - täte | vergessen vergaß vergessen vergisst - |
    verlieren verlor verloren - - | versprechen versprach versprochen verspricht - |
    verstehen verstand verstanden - - | werfen warf geworfen wirft - | ziehen zog gezogen - - |
    beginnen begann begonnen - - | bitten bat gebeten - - | bekommen bekam bekommen - bekäme |
    erschießen erschoss erschossen - - | geschehen geschah geschehen geschieht - |
    gefallen gefiel gefallen gefällt - | wissen wusste gewusst weiß wüsste |
    können konnte gekonnt kann könnte | müssen musste gemusst muss müsste |
    dürfen durfte gedurft darf dürfte | mögen mochte gemocht mag möchte | wollen wollte gewollt will - |
    sollen sollte gesollt soll - | haben hatte gehabt hat hätte | werden wurde geworden wird würde'''
GERMAN_PREFIXES = ('''ab an auf aus bei ein fest fort her herein hin los mit nach raus rein um vor
    weg zu zurück zusammen'''.split())


def german_verb_forms():
    """The forms of GERMAN_STRONG_VERBS and of their prefixed compounds."""
    forms = {}
    for entry in GERMAN_STRONG_VERBS.split('|'):
        inf, past, part, pres, subj = entry.split()
        own = {part}
        endings = ('', 'n', 'st', 't') if past.endswith('e') else ('', 'en', 'st', 't', 'est')
        own |= {past + e for e in endings}
        if subj != '-':
            own |= {subj + e for e in ('', 'n', 'st', 't')}
        if pres != '-':
            own.add(pres)
            if pres.endswith(('st', 'ss', 'ß')) or not pres.endswith('t'):
                own.add(pres + 'st' if not pres.endswith('t') else pres)
            else:
                own.add(pres + 'st' if pres.endswith(('ält', 'ät')) else pres[:-1] + 'st')
            if 'ä' not in pres and 'äu' not in pres and pres.endswith('t'):
                own.add(pres[:-1])  # the imperative: gib, sieh, nimm, hilf
        for f in own:
            forms.setdefault(f, inf)
        if part.startswith('ge'):
            for prefix in GERMAN_PREFIXES:
                forms.setdefault(prefix + part, prefix + inf)
    return forms


# Closed word classes: pronouns and determiners, articles, conjunctions,
# adpositions, particles and interjections (adverbs, numerals and greetings
# stay: a dictionary is asked for them). Finnish and Russian words are sorted
# by their lemmatisers; these lists catch what the irregular tables bring in.
FUNCTION_WORDS = {
    'en': '''i you he she it we they me him her us them my your his its our their mine yours
        this that these those who whom whose which what a an the and or but nor if because so than
        as while though although unless whether of in on at to for with from by about into onto over
        under through between among against without within upon off out up down around after before
        since until till near not no yes oh ah hey uh um okay ok well just even also too only either
        neither both each every any some all another other such myself yourself himself herself itself
        ourselves themselves somebody someone something anybody anyone anything nobody nothing
        everybody everyone everything none there here then'''.split(),
    'sv': '''jag du han hon den det vi ni de man sig min din sin vår er deras hans hennes dess
        denna detta dessa vem vad vilken vilket vilka som en ett och eller men om att för så än
        då när medan eftersom fast trots utan av i på till från med hos under över genom mellan
        efter före bakom framför mot kring runt ur åt vid inte ja nej jo nå oj åh hej hallå aj
        ju väl nog också bara även själv någon ingen ingenting något all varje båda annan sådan
        här där hur var varför'''.split(),
    'de': '''ich du er sie es wir ihr man sich mein dein unser euer der ein kein dieser jener
        welcher was wer wen wem wessen und oder aber sondern denn dass ob wenn als wie weil damit
        obwohl falls bevor nachdem während sowie entweder weder in an auf aus bei mit nach von zu
        zum zur am im ins ans vom beim für über unter vor hinter neben zwischen durch gegen ohne
        um bis seit wegen trotz statt außer nicht ja nein doch oh ah hey hi hallo okay mal eben
        halt etwa schon noch auch nur sogar jemand niemand etwas nichts alle jeder beide selbst
        dafür daran damit darauf davon dazu darüber drauf dran her hin da dann so hier dort wo
        wann warum wieso den dem des das die denen dessen dies all jede welch jemandem niemandem
        derjenige irgendwelche'''.split(),
    'et': '''mina sina tema meie teie nemad see too need mis kes milline missugune kumb iga
        kõik keegi miski mingi ise oma enda ja ning ega või ehk aga kuid vaid et kui kuna sest
        nagu kuigi kas ei ära jah jaa ju küll ka just ometi vist nii ikka isegi ainult siis siin
        seal kus kuhu kust millal miks kuidas peale pärast eest taga ees juures järel kohta jaoks
        poolt vastu üle alla läbi ilma koos kaudu mööda ümber keskel sees peal all kõrval lähedal
        juurde oh ah hei noh no oi uh ai vau ahaa mitte mõni sama mil'''.split(),
}
FUNCTION_WORDS['de'] = [w.lower() for w in FUNCTION_WORDS['de']]

# Nouns that may close a German plural: the stem's own ending is left as it is.
GERMAN_PLURAL_ENDINGS = ('en', 'n', 'er', 'e', 's')

# Estonian endings that cannot end a lemma of three letters or more, longest
# first: plural case endings (on the plural stem), singular case endings (on
# the genitive stem) and verb endings (on the stem of the -ma infinitive).
ESTONIAN_CASE_ENDINGS = sorted('''dele tele dega tega desse tesse dest test delt telt deks teks deni
    teni dena tena deta teta sse ga ks ni le st'''.split(), key=len, reverse=True)
# Adverbs and adpositions that end like a case form ("-lt", the ablative, is
# not taken off at all: it ends a great many adverbs, "tõsiselt").
ESTONIAN_UNINFLECTED = set('liiga siiani eemale pärast eest alates'.split())
ESTONIAN_VERB_ENDINGS = sorted('''vad sime site sin nud tud takse ksin ksid'''.split(), key=len,
                               reverse=True)


def dictionary_words(dictionary):
    """The words that Hunspell's DICTIONARY lists as they stand (no compounds,
    no affixes), as written there."""
    words = set()
    try:
        with open(f'/usr/share/hunspell/{dictionary}.aff', 'rb') as f:
            head = f.read(4096).decode('latin-1')
        enc = re.search(r'^SET\s+(\S+)', head, re.M)
        with open(f'/usr/share/hunspell/{dictionary}.dic', encoding=enc.group(1) if enc else 'utf-8',
                  errors='replace') as f:
            next(f)
            for line in f:
                words.add(line.split('/')[0].strip())
    except OSError:
        pass
    return words


def known_words(dictionary, words):
    """The words that Hunspell's DICTIONARY accepts."""
    words = sorted(set(words))
    if not words:
        return set()
    out = subprocess.run(['hunspell', '-d', dictionary, '-G'], input='\n'.join(words) + '\n',
                         capture_output=True, text=True, check=True).stdout
    return set(out.split())


def voikko_names(words):
    """Of WORDS (capitalised), those that Voikko knows only as names."""
    try:
        import libvoikko
    except ImportError:
        return set()
    v = libvoikko.Voikko('fi')
    names = set()
    for w in words:
        classes = {a.get('CLASS') for a in v.analyze(w[:1].upper() + w[1:])}
        if classes and classes <= {'etunimi', 'sukunimi', 'paikannimi', 'nimi', 'lyhenne'}:
            names.add(w.lower())
    return names


def english_only_capitalised():
    """Words that the English Hunspell dictionary lists only with a capital
    (chiefly given names), in lower case."""
    upper, lower = set(), set()
    for w in dictionary_words('en_US'):
        (upper if w[:1].isupper() else lower).add(w.lower())
    return upper - lower


def german_lemmas(rows):
    """German: the singular of a noun plural the stemmer knows, and the
    infinitive of a past participle (ge-…-t, ge-…-en, with separable
    prefixes) or a weak verb form, checked against Hunspell."""
    candidates = {}
    for form, stems in rows:
        low = form.lower()
        cands = []
        nouns = [s for s in stems if s[:1].isupper() and s.lower() != low]
        for s in nouns:
            rest = low[len(s):] if low.startswith(s.lower()) else None
            if rest in GERMAN_PLURAL_ENDINGS:
                cands.append(s)
        m = re.fullmatch(r'(ab|an|auf|aus|ein|mit|nach|um|vor|weg|zu|zurück)?ge(\w\w+?)(et|t|en)', low)
        if m:
            prefix, stem = m.group(1) or '', m.group(2)
            cands += [prefix + stem + 'en', prefix + stem + 'n']
        m = re.fullmatch(r'(be|ver|er|ent|zer|über)(\w+?)(et|t)', low)
        if m and not stems:
            cands += [m.group(1) + m.group(2) + 'en', m.group(1) + m.group(2) + 'n']
        candidates[form] = cands
    known = known_words('de_DE', [c for cs in candidates.values() for c in cs])
    out = []
    for form, stems in rows:
        pick = next((c for c in candidates[form] if c in known), None)
        out.append((form, [pick] if pick else stems))
    return out


# The English Wiktionary's Estonian entries (tools/dictbuild/wikt-et-en/): its
# headwords and its table of inflected forms.
WIKTIONARY_ET = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'wikt-et-en')


def read_tsv_xz(name):
    """The rows of one of the Wiktionary files, without its header line."""
    with lzma.open(os.path.join(WIKTIONARY_ET, name), 'rt', encoding='utf-8') as f:
        return [line.rstrip('\n').split('\t') for line in f if not line.startswith('#')]


def wiktionary_forms():
    """Wiktionary's headwords (names left out) and its table form -> lemmas."""
    headwords = {r[0] for r in read_tsv_xz('wikt-et-en.senses.tsv.xz') if r[1] != 'name'}
    forms = {}
    for form, lemma in read_tsv_xz('wikt-et.forms.tsv.xz'):
        forms.setdefault(form, []).append(lemma)
    return headwords, forms


def common_prefix(a, b):
    """The length of the longest common beginning of a and b."""
    n = 0
    while n < min(len(a), len(b)) and a[n] == b[n]:
        n += 1
    return n


def estonian_lemmas(rows):
    """Estonian: a form that is a headword of Wiktionary is its own lemma; a
    form of Wiktionary's table of inflected forms takes its lemma there (of
    several, the one whose forms are the most frequent in the list, each letter
    that the form shares with its beginning doubling the weight, as the table
    holds some forms of related words: "kaotasin" is given to "kaduma" besides
    "kaotama"). Otherwise, as Hunspell's dictionary lists forms and
    not stems, a form's lemma is found by taking off a case ending that no
    lemma ends in (then the genitive's stem vowel, or -se for -ne) or a verb
    ending (giving the -ma infinitive), keeping the first candidate that the
    dictionary lists as a word. A form no rule fits is taken as its own lemma;
    gradation ("vett" of "vesi") is left to the table of irregular forms."""
    listed = {w.lower() for w in dictionary_words('et_EE')}
    headwords, forms = wiktionary_forms()
    # How frequent a lemma's forms are in the list: each form's frequency (1/rank,
    # as frequency falls with rank) shared among its lemmas in proportion to
    # their weights, a few rounds from equal shares ("head" is of "hea" and of
    # the dialect's "hää"; "hea" itself is frequent, so "häält" is "hääl").
    lemmas_of = {f: [f] if f in headwords else forms[f] for f, _ in rows if f in headwords or f in forms}
    weight = {}
    for _ in range(5):
        shares = {}
        for rank, (form, _) in enumerate(rows, 1):
            cands = lemmas_of.get(form)
            if not cands:
                continue
            total = sum(weight.get(c, 1.0) for c in cands)
            for c in cands:
                shares[c] = shares.get(c, 0) + weight.get(c, 1.0) / total / rank
        weight = shares
    out = []
    for form, _ in rows:
        if form in headwords:
            out.append((form, [form]))
            continue
        if form in forms:
            lemmas = forms[form]
            out.append((form, [max(lemmas, key=lambda m: weight.get(m, 0) * 2 ** common_prefix(form, m))]))
            continue
        if form not in listed:
            out.append((form, []))
            continue
        if form in ESTONIAN_UNINFLECTED:
            out.append((form, [form]))
            continue
        cands = []
        for end in ESTONIAN_CASE_ENDINGS:
            if form.endswith(end) and len(form) - len(end) >= 3:
                gen = form[:-len(end)]
                # A case ending on an irregular genitive ("minuga", "sellega").
                if gen in IRREGULAR['et']:
                    cands.append(IRREGULAR['et'][gen])
                cands += [gen[:-1], gen[:-2] + 'ne' if gen.endswith('se') else None, gen]
                break
        for end in ESTONIAN_VERB_ENDINGS:
            if form.endswith(end) and len(form) - len(end) >= 2:
                stem = form[:-len(end)]
                cands += [stem + 'ma', stem + 'ema']
                break
        pick = next((c for c in cands if c and len(c) >= 3 and (c in listed or c in IRREGULAR['et'].values())),
                    form)
        out.append((form, [pick]))
    return out


def main():
    lang, path = sys.argv[1], sys.argv[2]
    rows = []
    for line in open(path, encoding='utf-8'):
        parts = line.split()
        if parts and not re.search(r"[\d\W_]", parts[0]):
            rows.append((parts[0], parts[1:]))
    irregular = dict(IRREGULAR.get(lang, {}))
    if lang == 'de':
        for form, lemma in german_verb_forms().items():
            irregular.setdefault(form, lemma)
    if lang == 'de':
        rows = german_lemmas(rows)
    elif lang == 'et':
        rows = estonian_lemmas(rows)
    function_words = set(FUNCTION_WORDS.get(lang, []))
    names = set()
    if lang not in ('fi', 'ru'):
        names = voikko_names([f for f, _ in rows[:20000]]) | english_only_capitalised()
        names -= set(irregular)
    seen, out = set(), []
    for form, stems in rows:
        low = form.lower()
        if low in irregular:
            lemma = irregular[low]
        elif not stems or stems[0] == '-' or low in names or (form.isupper() and len(form) > 1):
            continue
        elif lang in ('fi', 'ru', 'et'):
            lemma = stems[0]
        else:
            same = [s for s in stems if s.lower() == low]
            lemma = same[0] if same else stems[0]
        # German nouns keep their capital; other words are listed in lower case.
        if lang != 'de':
            lemma = lemma.lower()
        key = lemma.lower()
        if key in seen or key in function_words or low in function_words:
            continue
        seen.add(key)
        out.append(lemma)
        if len(out) == 1000:
            break
    print('\n'.join(out))


if __name__ == '__main__':
    main()
