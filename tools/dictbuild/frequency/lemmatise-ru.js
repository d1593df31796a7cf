// SPDX-License-Identifier: GPL-3.0-or-later
// Lemmatises Russian word forms with Az (OpenCorpora's dictionary): prints,
// one line per form, the form and its lemma; the form and "-" when its most
// likely reading is a function word (pronoun, preposition, conjunction,
// particle, interjection, pronominal adjective) or a name; the form alone when
// the dictionary does not know it (guesses from suffixes are not taken).
//
//   node lemmatise-ru.js AZ_PACKAGE_DIR FORMS_FILE
'use strict';
const fs = require('fs');
const path = require('path');

const [azDir, formsFile] = process.argv.slice(2);
const Az = require(path.resolve(azDir));
const functionParts = new Set(['NPRO', 'PREP', 'CONJ', 'PRCL', 'INTJ']);
const nameMarks = ['Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Abbr', 'Init'];

Az.Morph.init(path.join(path.resolve(azDir), 'dicts'), () => {
  const out = [];
  for (const form of fs.readFileSync(formsFile, 'utf8').split('\n')) {
    if (!form) continue;
    const parses = Az.Morph(form, { typos: 0, stutter: 0 }).filter((p) => p.parser === 'Dictionary');
    if (parses.length === 0) {
      out.push(form);
      continue;
    }
    // Az's scores often tie; every reading within 0.01 of the best counts.
    const best = parses[0].score;
    const top = parses.filter((p) => p.score >= best - 0.01);
    const isFunction = top.some((p) => functionParts.has(p.tag.POST) || p.tag.Apro);
    const isName = nameMarks.some((m) => parses[0].tag[m]);
    if (isFunction || isName) {
      out.push(`${form} -`);
      continue;
    }
    // Among tied readings, a rare imperative ("мой" of мыть) gives way, and
    // so does a lemma that is the form itself when another reading inflects
    // it ("лет" is год, not лёт).
    const fold = (w) => w.replace(/ё/g, 'е');
    const rank = (p) => (p.tag.impr ? 2 : 0) + (fold(p.normalize().word) === fold(form) ? 1 : 0);
    const pick = top.reduce((a, b) => (rank(b) < rank(a) ? b : a));
    out.push(`${form} ${pick.normalize().word}`);
  }
  process.stdout.write(out.join('\n') + '\n');
});
