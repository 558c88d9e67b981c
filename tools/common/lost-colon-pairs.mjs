// The source lost every full-width colon, GBK A3 BA, and with it those two
// bytes wherever they straddled two characters: a character whose GBK trail
// byte is A3 and one whose lead byte is BA became the one character of the
// first's lead and the second's trail (restoreLostStops mends the case of a
// full stop, A1 A3, which needs no context). "模糊" (C4 A3 | BA FD) became "凝"
// (C4 FD), "危害" became "桅", "规模宏大" became "规年大". The damaged text
// holds real characters, so a pair comes back only where the context says
// so: the character stands in no word of its own, and the pair makes a
// longer word with what stands beside it ("凝不清" is "模糊不清"): one of four
// characters or more, or of three where the pair is a common word itself
// (not "陈恒" as "陈海恒").

// character -> the two characters it stands for where the colon was lost.
const COLLAPSED_PAIRS = (() => {
  const decoder = new TextDecoder('gbk');
  const han = (bytes) => {
    const text = decoder.decode(new Uint8Array(bytes));
    return /^\p{Script=Han}$/u.test(text) ? text : '';
  };
  const pairs = new Map();
  for (let lead = 0x81; lead <= 0xfe; ++lead) {
    for (let trail = 0x40; trail <= 0xfe; ++trail) {
      const [collapsed, first, second] = [han([lead, trail]), han([lead, 0xa3]), han([0xba, trail])];
      if (collapsed && first && second) pairs.set(collapsed, `${first}${second}`);
    }
  }
  return pairs;
})();

const MAX_WORD = 6;
const SURE_WORD = 4;
const MIN_WORD_WITH_PAIR = 3;
// How often jieba counts a pair that is a common word of its own (模糊 1095,
// 危害 1781), where a word of three characters is enough ("危害性").
const COMMON_PAIR = 100;

// Whether a word of two characters or more holds chars[at].
function inWord(chars, at, isWord) {
  for (let start = Math.max(0, at - MAX_WORD + 1); start <= at; ++start) {
    for (let end = Math.max(at + 1, start + 2); end <= Math.min(chars.length, start + MAX_WORD); ++end) {
      if (isWord(chars.slice(start, end).join(''))) return true;
    }
  }
  return false;
}

// A function that writes out again, in a text, the pairs the lost colon
// collapsed. lexicon: jieba's word -> { count }; headwords: the source's own.
export function collapsedPairRestorer(lexicon, headwords) {
  const pairs = new Set(COLLAPSED_PAIRS.values());
  const isWord = (w) => lexicon.has(w) || headwords.has(w);
  // pair -> [{ before, after }]: the longer words that hold it, around it.
  const words = new Map();
  for (const word of [...lexicon.keys(), ...headwords]) {
    const chars = [...word];
    if (chars.length < MIN_WORD_WITH_PAIR || chars.length > MAX_WORD) continue;
    for (let i = 0; i + 1 < chars.length; ++i) {
      const pair = chars[i] + chars[i + 1];
      if (!pairs.has(pair) || (chars.length < SURE_WORD && (lexicon.get(pair)?.count ?? 0) < COMMON_PAIR)) continue;
      if (!words.has(pair)) words.set(pair, []);
      words.get(pair).push({ before: chars.slice(0, i), after: chars.slice(i + 2) });
    }
  }
  const fits = (chars, at, { before, after }) => before.every((c, k) => chars[at - before.length + k] === c)
    && after.every((c, k) => chars[at + 1 + k] === c);
  return (text) => {
    const chars = [...text];
    let changed = false;
    for (let i = 0; i < chars.length; ++i) {
      const pair = COLLAPSED_PAIRS.get(chars[i]);
      const around = pair && words.get(pair);
      if (!around || !around.some((w) => fits(chars, i, w)) || inWord(chars, i, isWord)) continue;
      chars.splice(i, 1, ...pair);
      changed = true;
      ++i;
    }
    return changed ? chars.join('') : text;
  };
}
