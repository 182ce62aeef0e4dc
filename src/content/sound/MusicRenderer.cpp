/*
 * Renders a tune frame by frame on a timeline that counts on through every pass of the loop, so a
 * note begun in one pass can ring into the next. Render starts the notes due in the block, Mix
 * adds their voices to the stereo output or to the mono lead, Echo works on the lead, and only
 * then is the lead panned in. Seek rebuilds what Render carries from block to block: the held
 * voices, the next note and its pass, and the echo lines. The notes must be in order of their
 * first frame, since both the search and the starting rely on it.
 */
#include "content/sound/MusicRenderer.h"

#include <algorithm>
#include <cmath>

#include "content/sound/Synth.h"

namespace wk::content {

namespace {
// Constant-power pan gains (-1 left .. 1 right), 1 each at the centre.
void PanGains(float pan, float gain, float* left, float* right) {
    // Goes from 0 at the left to a quarter turn at the right. The centre gives cos = sin = 0.7071,
    // times 1.4142 = 1; hard left gives 1.4142 and 0.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kTwoPi * 0.5f;
    *left = std::cos(angle) * gain * 1.41421356f;
    *right = std::sin(angle) * gain * 1.41421356f;
}

// Rounds down, where plain division rounds towards zero: -200 / 1000 gives -1, not 0. Needs b
// above 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

// At least 1, since Seek takes a remainder by it.
size_t MusicRenderer::LoopFrames(const MusicRecipe& music) { return std::max<size_t>(1, FramesOf(music.Seconds())); }

MusicRenderer::MusicRenderer(const MusicRecipe& music) : notes_(ScoreMusic(music)), loopFrames_(LoopFrames(music)) {
    for (const MusicNote& n : notes_) longest_ = std::max(longest_, NoteFrames(n.layer));
    const float beat = 60.0f / music.tempo;
    if (music.echo > 0) {
        // The echo is given in beats: 0.5 at tempo 120 is 0.25 s. With feedback 0.3 it takes about
        // 5.7 repeats to fall to 0.001, so echoWarm_ covers about 1.43 s.
        delay_ = FramesOf(music.echo * beat);
        // As long as the echo is heard: until it falls below -60 dB, at most 2 s.
        echoWarm_ = FramesOf(std::min(2.0f, music.echo * beat * std::log(0.001f) / std::log(feedback_)));
    }
    dryLine_.assign(delay_, 0.0f);
    wetLine_.assign(delay_, 0.0f);
    PanGains(0.12f, 0.26f, &leadLeft_, &leadRight_);
    // Needs longest_, the delay and its lines set. Even this first start brings in notes of pass
    // -1 that ring over the loop's end.
    Seek(0);
}

void MusicRenderer::Start(size_t note, int64_t start) {
    const MusicNote& n = notes_[note];
    held_.push_back(Held{note, start, LayerVoice(n.layer, 1.0f, n.seed, 0.0f, 1.0f, 0)});
}

// Leaves next_ on the note found; the caller starts it and moves on.
bool MusicRenderer::NextStart(int64_t* start) {
    if (notes_.empty()) return false;
    if (next_ == notes_.size()) {
        next_ = 0;
        ++nextPass_;
    }
    *start = nextPass_ * static_cast<int64_t>(loopFrames_) + static_cast<int64_t>(notes_[next_].first);
    return true;
}

void MusicRenderer::Seek(size_t frame) {
    frame %= loopFrames_;
    held_.clear();
    std::fill(dryLine_.begin(), dryLine_.end(), 0.0f);
    std::fill(wetLine_.begin(), wetLine_.end(), 0.0f);
    lineAt_ = 0;
    const int64_t L = static_cast<int64_t>(loopFrames_), target = static_cast<int64_t>(frame);
    // Every note that may still ring at the target, or whose lead is in the
    // echo there, from this pass and earlier ones.
    const int64_t from = target - static_cast<int64_t>(longest_ + echoWarm_);
    // With a loop of 1000, target 100 and 300 frames to look back, from is -200: pass -1, searched
    // from frame 800.
    nextPass_ = FloorDiv(from, L);
    next_ = static_cast<size_t>(std::lower_bound(notes_.begin(), notes_.end(), static_cast<size_t>(from - nextPass_ * L),
                                                 [](const MusicNote& n, size_t f) { return n.first < f; }) -
                                notes_.begin());
    // The lead of the seconds before sets the echo going; the other notes
    // need only be held from where they ring.
    const int64_t warmFrom = target - static_cast<int64_t>(echoWarm_);
    // A note starting exactly at the target is left for Render.
    for (int64_t start; NextStart(&start) && start < target;) {
        const MusicNote& n = notes_[next_];
        const int64_t end = start + static_cast<int64_t>(NoteFrames(n.layer));
        if (end > target || (n.lead && delay_ > 0 && end > warmFrom)) Start(next_, start);
        ++next_;
    }
    pos_ = target;
    // Each voice goes on to the target; the lead's of the seconds before
    // set the echo going.
    const size_t warm = delay_ > 0 ? echoWarm_ : 0;
    lead_.assign(warm, 0.0f);
    for (Held& h : held_) {
        if (notes_[h.note].lead && warm > 0) {
            const int64_t a = std::max(h.start, warmFrom), b = std::min(h.End(), target);
            h.voice.Skip(static_cast<size_t>(a - h.start));
            if (a < b) h.voice.Render(static_cast<size_t>(b - a), lead_.data() + (a - warmFrom));
        }
        // Skip counts from where the voice stands, so the frames already gone through for the echo
        // are taken off.
        h.voice.Skip(static_cast<size_t>(std::max<int64_t>(0, target - h.start)) - h.voice.Done());
    }
    // Run only to fill the delay lines; Render clears lead_ before using it again.
    Echo(warm, lead_.data());
    // Notes that have rung out by the target are of no more use.
    held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.End() <= target; }),
                held_.end());
}

void MusicRenderer::Mix(int64_t from, size_t frames, float* stereo, float* lead) {
    const int64_t to = from + static_cast<int64_t>(frames);
    for (Held& h : held_) {
        // The part of the note inside this block. In a block from 8192, a note starting at 9000 is
        // written from offset 808.
        const int64_t a = std::max(from, h.start), b = std::min(to, h.End());
        if (a >= b) continue;
        const size_t n = static_cast<size_t>(b - a), at = static_cast<size_t>(a - from);
        const MusicNote& note = notes_[h.note];
        if (note.lead) {
            h.voice.Render(n, lead + at);
        } else {
            mono_.assign(n, 0.0f);
            h.voice.Render(n, mono_.data());
            float left, right;
            PanGains(note.pan, note.gain, &left, &right);
            float* out = stereo + at * 2;
            for (size_t i = 0; i < n; ++i) {
                out[i * 2] += mono_[i] * left;
                out[i * 2 + 1] += mono_[i] * right;
            }
        }
    }
}

void MusicRenderer::Echo(size_t frames, float* lead) {
    if (delay_ == 0) return;
    for (size_t i = 0; i < frames; ++i) {
        // Both lines are read before they are overwritten, so they hold the values of delay_
        // frames ago. A single 1 in the lead comes back as 0.25, 0.075, 0.0225.
        const float wet = dryLine_[lineAt_] + feedback_ * wetLine_[lineAt_];
        dryLine_[lineAt_] = lead[i];
        wetLine_[lineAt_] = wet;
        lineAt_ = lineAt_ + 1 == delay_ ? 0 : lineAt_ + 1;
        lead[i] += echoMix_ * wet;
    }
}

void MusicRenderer::Render(size_t frames, float* stereo) {
    std::fill(stereo, stereo + frames * 2, 0.0f);
    lead_.assign(frames, 0.0f);
    const int64_t end = pos_ + static_cast<int64_t>(frames);
    // Notes must be started before Mix, or one beginning inside this block would lose its first
    // frames.
    for (int64_t start; NextStart(&start) && start < end; ++next_) Start(next_, start);
    Mix(pos_, frames, stereo, lead_.data());
    Echo(frames, lead_.data());
    for (size_t i = 0; i < frames; ++i) {
        stereo[i * 2] += lead_[i] * leadLeft_;
        stereo[i * 2 + 1] += lead_[i] * leadRight_;
    }
    pos_ = end;
    held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.End() <= end; }), held_.end());
}

}  // namespace wk::content
