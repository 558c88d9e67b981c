// cnchar-data's explanation/*.json: one file per first character, each an
// object of word -> explanation.
import fs from 'node:fs';
import path from 'node:path';
import { collapsedPairRestorer } from './lost-colon-pairs.mjs';

// The folder read in file name order, so that whatever is learnt from it does
// not depend on the order the folder lists its files in. With jieba's
// lexicon, the pairs of characters the source's lost colons collapsed are
// written out again.
export function readExplanationFolder(folder, { lexicon = null } = {}) {
  const byFirstCharacter = new Map();
  for (const name of fs.readdirSync(folder).filter((n) => n.endsWith('.json')).sort()) {
    byFirstCharacter.set(name.slice(0, -'.json'.length), JSON.parse(fs.readFileSync(path.join(folder, name), 'utf8')));
  }
  let restoredPairTexts = 0;
  if (lexicon) {
    const headwords = new Set([...byFirstCharacter.values()].flatMap((file) => Object.keys(file)));
    const restore = collapsedPairRestorer(lexicon, headwords);
    for (const file of byFirstCharacter.values()) {
      for (const [word, text] of Object.entries(file)) {
        if (typeof text !== 'string') continue;
        file[word] = restore(text);
        if (file[word] !== text) ++restoredPairTexts;
      }
    }
  }
  return {
    // How many explanations had pairs the lost colons collapsed written out.
    restoredPairTexts,
    // The explanation in the file of the word's first character, or undefined.
    of(word) {
      const entry = byFirstCharacter.get([...word][0])?.[word];
      return typeof entry === 'string' ? entry : undefined;
    },
    // Every [word, explanation] pair, file by file.
    * entries() {
      for (const file of byFirstCharacter.values()) yield* Object.entries(file);
    },
  };
}
