// CQueueListBits: the bit moves behind the Queue list box's selection.
#include "library/CQueueListBits.h"

#include <algorithm>
#include <bit>

namespace {

using Word = std::uint64_t;

// A shift by the full width of a 64-bit word is undefined, so n = 64 takes its own branch.
// LowMask(3) is 7 and LowMask(0) is 0.
Word LowMask(std::size_t n) { return n >= 64 ? ~Word{0} : (Word{1} << n) - 1; }

}  // namespace

void CQueueListBits::Reset(int count)
{
    count_ = static_cast<std::size_t>(std::max(count, 0));
    start_ = 0;
    ones_ = 0;
    // Rounded up to whole words: 65 lines take two words, 0 lines take none.
    words_.assign((count_ + kBits - 1) / kBits, 0);
}

bool CQueueListBits::Get(int line) const
{
    if (line < 0 || static_cast<std::size_t>(line) >= count_) return false;
    const std::size_t at = start_ + static_cast<std::size_t>(line);
    return (words_[at / kBits] >> (at % kBits)) & 1;
}

CQueueListBits::Word CQueueListBits::Read(std::size_t at, std::size_t n) const
{
    const std::size_t w = at / kBits;
    const std::size_t b = at % kBits;
    Word bits = words_[w] >> b;
    // A span crosses into the next word only when b is at least 1, so the shift stays below 64,
    // and words_[w + 1] is not touched when the span ends in the last word. With at = 60 and n =
    // 10, four bits come from word 0 and six from word 1.
    if (b + n > kBits) bits |= words_[w + 1] << (kBits - b);
    return bits & LowMask(n);
}

void CQueueListBits::Write(std::size_t at, Word bits, std::size_t n)
{
    const std::size_t w = at / kBits;
    const std::size_t b = at % kBits;
    bits &= LowMask(n);
    // Bits shifted past the top of this word drop out of the mask here; they are the spill written
    // below. For at = 60 and n = 10 the spill is 6 bits, taken from bits >> 4.
    const Word low = LowMask(n) << b;
    words_[w] = (words_[w] & ~low) | (bits << b);
    if (b + n > kBits) {
        const std::size_t spill = b + n - kBits;
        words_[w + 1] = (words_[w + 1] & ~LowMask(spill)) | (bits >> (kBits - b));
    }
}

void CQueueListBits::Move(std::size_t to, std::size_t from, std::size_t n)
{
    if (n == 0 || to == from) return;
    // In the direction that never overwrites a bit before it is read.
    if (to < from) {
        // Each step is read whole before it is written, so ranges less than a word apart still
        // copy correctly. Moving down goes front to back, moving up goes back to front.
        for (std::size_t done = 0; done < n; done += kBits) {
            const std::size_t step = std::min(kBits, n - done);
            Write(to + done, Read(from + done, step), step);
        }
    } else {
        for (std::size_t left = n; left > 0;) {
            const std::size_t step = std::min(kBits, left);
            left -= step;
            Write(to + left, Read(from + left, step), step);
        }
    }
}

void CQueueListBits::Zero(std::size_t at, std::size_t n)
{
    for (std::size_t done = 0; done < n; done += kBits)
        Write(at + done, 0, std::min(kBits, n - done));
}

std::size_t CQueueListBits::CountOnes(std::size_t at, std::size_t n) const
{
    std::size_t ones = 0;
    for (std::size_t done = 0; done < n; done += kBits)
        ones += static_cast<std::size_t>(std::popcount(Read(at + done, std::min(kBits, n - done))));
    return ones;
}

void CQueueListBits::Reserve(std::size_t bits)
{
    const std::size_t words = (bits + kBits - 1) / kBits;
    // Grows only, and new words are zero, which keeps the bits behind the last line clear.
    if (words > words_.size()) words_.resize(words, 0);
}

void CQueueListBits::Compact()
{
    // The words before the start are dropped once they are as many as those in use, so a
    // song start costs one word move in 32 heads taken at most, whatever the length.
    const std::size_t idle = start_ / kBits;
    // Both conditions must hold: 16 idle words, and half of all words idle. With 40 words, 19 idle
    // ones stay and 20 are erased; start_ then lies inside the first word.
    if (idle < 16 || idle * 2 < words_.size()) return;
    words_.erase(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(idle));
    start_ -= idle * kBits;
}

void CQueueListBits::SetRange(int first, int last, bool on)
{
    first = std::max(first, 0);
    last = std::min(last, GetCount() - 1);
    if (first > last) return;
    const std::size_t at = start_ + static_cast<std::size_t>(first);
    const std::size_t n = static_cast<std::size_t>(last - first) + 1;
    for (std::size_t done = 0; done < n; done += kBits) {
        const std::size_t step = std::min(kBits, n - done);
        // Counted before the write, so ones_ stays exact when some lines already have the state.
        // Setting 10 lines of which 3 are set adds 7.
        const std::size_t before = static_cast<std::size_t>(std::popcount(Read(at + done, step)));
        Write(at + done, on ? ~Word{0} : 0, step);
        ones_ = ones_ - before + (on ? step : 0);
    }
}

void CQueueListBits::ClearAll()
{
    std::fill(words_.begin(), words_.end(), 0);
    ones_ = 0;
}

void CQueueListBits::Insert(int first, int count)
{
    if (count <= 0) return;
    first = std::clamp(first, 0, GetCount());
    const std::size_t k = static_cast<std::size_t>(count);
    const std::size_t before = static_cast<std::size_t>(first);
    const std::size_t after = count_ - before;
    if (before < after && start_ >= k) {
        // The lines before move forward into the room before the start.
        Move(start_ - k, start_, before);
        start_ -= k;
        Zero(start_ + before, k);
    } else {
        Reserve(start_ + count_ + k);
        Move(start_ + before + k, start_ + before, after);
        // The moved lines leave their old bits behind, so the gap must be cleared; that is also
        // why ones_ needs no change.
        Zero(start_ + before, k);
    }
    count_ += k;
}

void CQueueListBits::Remove(const std::vector<int>& lines)
{
    if (lines.empty()) return;
    const std::size_t first = static_cast<std::size_t>(lines.front());
    const std::size_t last = static_cast<std::size_t>(lines.back());
    // Holds for a single run only because the lines are strictly ascending: {4, 5, 6} gives 6 - 4
    // + 1 = 3. A duplicate would break the test.
    if (last - first + 1 == lines.size()) {
        // One run: the shorter side closes the gap.
        const std::size_t n = lines.size();
        ones_ -= CountOnes(start_ + first, n);
        if (first < count_ - 1 - last) {
            Move(start_ + n, start_, first);
            // Vacated bits are cleared before they fall outside the list, since Insert may later
            // take them in again. Taking the head of a longer list moves nothing: one bit is
            // cleared and start_ goes up by one.
            Zero(start_, n);
            start_ += n;
        } else {
            Move(start_ + first, start_ + last + 1, count_ - 1 - last);
            Zero(start_ + count_ - n, n);
        }
        count_ -= n;
        Compact();
        return;
    }
    // Several runs: the lines between them close up from the first one on.
    std::size_t write = first;
    std::size_t k = 0;
    while (k < lines.size()) {
        std::size_t runEnd = static_cast<std::size_t>(lines[k]);
        // Read before the Move below; earlier moves end in front of this run, so its bits are
        // still the old ones.
        ones_ -= Get(lines[k]) ? 1 : 0;
        while (k + 1 < lines.size() && static_cast<std::size_t>(lines[k + 1]) == runEnd + 1) {
            ++k;
            ++runEnd;
            ones_ -= Get(lines[k]) ? 1 : 0;
        }
        ++k;
        const std::size_t keepFrom = runEnd + 1;
        const std::size_t keepTo = k < lines.size() ? static_cast<std::size_t>(lines[k]) : count_;
        // Removing {2, 3, 6} from 10 lines moves 4 and 5 to 2 and 3, then 7 to 9 to 4 to 6.
        // `write` ends at 7, the new count, and the three bits behind it are cleared.
        Move(start_ + write, start_ + keepFrom, keepTo - keepFrom);
        write += keepTo - keepFrom;
    }
    Zero(start_ + write, count_ - write);
    count_ = write;
}

void CQueueListBits::AppendOnes(std::vector<int>& out) const
{
    // ones_ tells how many lines there are to find, so the scan stops at the last set one instead
    // of running to the end.
    const std::size_t target = out.size() + ones_;
    out.reserve(target);
    for (std::size_t done = 0; done < count_ && out.size() < target; done += kBits) {
        Word bits = Read(start_ + done, std::min(kBits, count_ - done));
        while (bits != 0) {
            out.push_back(static_cast<int>(done) + std::countr_zero(bits));
            bits &= bits - 1;
        }
    }
}

bool CQueueListBits::operator==(const CQueueListBits& other) const
{
    if (count_ != other.count_ || ones_ != other.ones_) return false;
    for (std::size_t done = 0; done < count_; done += kBits) {
        const std::size_t step = std::min(kBits, count_ - done);
        // Each side is read from its own start, so two lists with the same lines are equal however
        // their words are laid out.
        if (Read(start_ + done, step) != other.Read(other.start_ + done, step)) return false;
    }
    return true;
}
