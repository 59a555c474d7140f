// Attaching inputs to windows, the largest-window bookkeeping for automatic
// prescale, and the output bounds of an input.
#include <cstring>
#include <new>
#include <vector>

#include "CameraRecordWipe.h"
#include "VwApiLoader.h"
#include "platform/WindowGeometry.h"
#include "vwAPIClass.h"

namespace {

bool ClientSize(HWND window, int& width, int& height)
{
    RECT client;
    if (!window || !GetClientRect(window, &client))
        return false;
    width = client.right - client.left;
    height = client.bottom - client.top;
    return true;
}

// One axis of an input's largest-window bookkeeping: the largest size, the
// window holding it, and the size and window it replaced.
struct LargestAxis {
    std::int32_t& size;
    HWND& holder;
    std::int32_t& previous;
    HWND& previousHolder;
};

LargestAxis WidthAxis(StreamState& state)
{
    return {state.largestWidth, state.largestWidthWindow, state.prevLargestWidth, state.prevLargestWidthWindow};
}

LargestAxis HeightAxis(StreamState& state)
{
    return {state.largestHeight, state.largestHeightWindow, state.prevLargestHeight, state.prevLargestHeightWindow};
}

// A window larger than the largest takes its place; the old one is remembered.
bool Grow(LargestAxis axis, int size, HWND window)
{
    if (size <= axis.size)
        return false;
    axis.previous = axis.size;
    axis.previousHolder = axis.holder;
    axis.size = size;
    axis.holder = window;
    return true;
}

// A resized window takes the largest size when it exceeds it; the window
// holding it that shrank gives it back to the previous holder, or lowers it.
bool Resize(LargestAxis axis, int size, HWND window, bool severalNodes)
{
    bool changed = false;
    if (size > axis.size) {
        axis.size = size;
        axis.holder = window;
        changed = true;
    }
    if (axis.holder == window) {
        if (axis.previous > size && severalNodes) {
            axis.size = axis.previous;
            axis.holder = axis.previousHolder;
            changed = true;
        } else if (axis.size > size) {
            axis.size = size;
            changed = true;
        }
    }
    return changed;
}

// The smallest rectangle around those it has grown by; with none there is no box.
struct Box {
    RECT rect = {0, 0, 0, 0};
    bool has = false;

    void Grow(const RECT& r)
    {
        if (!has) {
            rect = r;
            has = true;
            return;
        }
        if (r.left < rect.left)
            rect.left = r.left;
        if (r.top < rect.top)
            rect.top = r.top;
        if (r.right > rect.right)
            rect.right = r.right;
        if (r.bottom > rect.bottom)
            rect.bottom = r.bottom;
    }
};

}  // namespace

// Nothing between an attach's first read and its largest-window scan lets the
// toolkit move or size a window, so each window is read once per attach: the
// attached one first, then the others as the output bounds walk them.
struct vwAPIClass::AttachReads {
    HWND window = 0;
    WindowGeometryAnswer own;
    // Client rectangles of the walked windows, in list order (readable false: unreadable).
    struct Client {
        HWND window;
        bool readable;
        RECT client;
    };
    std::vector<Client> walked;
};

bool vwAPIClass::HasWindows(int index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return ValidIndex(index) && m_streamStates[index].windows != nullptr;
}

WindowNode* vwAPIClass::FindWindowNode(int index, HWND window, WindowNode** previous)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (previous)
        *previous = nullptr;
    if (!ValidIndex(index))
        return nullptr;
    WindowNode* before = nullptr;
    for (WindowNode* node = m_streamStates[index].windows; node; node = node->next) {
        if (node->window == window) {
            if (previous)
                *previous = before;
            return node;
        }
        before = node;
    }
    return nullptr;
}

bool vwAPIClass::AttachWindow(int index, HWND window, int left, int top, int right, int bottom)
{
    return AttachWindowEx(index, window, left, top, right, bottom, nullptr);
}

bool vwAPIClass::AttachWindowEx(int index, HWND window, int left, int top, int right, int bottom,
                                const CameraRecord* camera)
{
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    if (!ValidIndex(index))
        return false;
    StreamRecord& record = m_streams[index];
    StreamState& state = m_streamStates[index];

    // A window attached again keeps its node.
    WindowNode* node = FindWindowNode(index, window);
    bool isNew = false;
    if (!node) {
        node = new (std::nothrow) WindowNode{0, RECT{0, 0, 0, 0}, 0, nullptr};
        if (!node)
            return false;
        isNew = true;
    }

    // A window's reference is where it stands; a preview reference brings its
    // own. A window that cannot be read has none and adds nothing to the bounds.
    AttachReads reads;
    reads.window = window;
    if (window)
        reads.own = GetWindowGeometry(window);
    RECT reference = window ? reads.own.outer : RECT{left, top, right, bottom};
    const bool hasReference = !window || reads.own.hasOuter;

    // The first window opens the stream.
    if (!state.windows)
        g_vwFunctions.OpenStream(record.board, record.input, 0);
    if (!window)
        AddPreviewReference(index, *node);
    if (camera)
        AttachCameraWithWindow(lock, index, *camera);

    // A static desktop has no output bounds.
    if (GetDesktopMode() != DESKTOP_STATIC) {
        UpdateOutputBoundsAround(index, hasReference ? &reference : nullptr, &reads);
    } else {
        record.settings &= ~SETTING_OUTPUT_BOUNDS;
        SendRecord(index);
    }

    if (window)
        AttachRegionOrWhole(index, *node, window, RECT{left, top, right, bottom});

    // A new node goes to the front of the list.
    if (isNew) {
        node->window = window;
        node->next = state.windows;
        state.windows = node;
    }

    return ScanLargestWindow(index, &reads);
}

void vwAPIClass::AddPreviewReference(int index, WindowNode& node)
{
    // The preview flag is set, and sent, once.
    StreamRecord& record = m_streams[index];
    if (!(record.flags & STREAM_PREVIEW)) {
        record.flags |= STREAM_PREVIEW;
        SendRecord(index);
    }
    ++node.previewRefs;
}

void vwAPIClass::AttachCameraWithWindow(std::unique_lock<std::recursive_mutex>& lock, int index,
                                        const CameraRecord& camera)
{
    // Its report balances no pending count. Asked without the lock, as every
    // camera call: the library reports on its own thread, which takes the lock.
    // Only this thread changes window lists.
    std::int32_t id = m_streams[index].id;
    lock.unlock();
    bool attached = AttachCameraWithCopy(id, camera) != 0;
    lock.lock();
    if (attached)
        m_streamStates[index].camera = camera;
}

void vwAPIClass::AttachRegionOrWhole(int index, WindowNode& node, HWND window, const RECT& wanted)
{
    // A region must lie within the source; anything else shows the whole stream.
    const StreamRecord& record = m_streams[index];
    bool inside = wanted.left >= 0 && wanted.left < wanted.right && wanted.right <= record.width && wanted.top >= 0 &&
                  wanted.top < wanted.bottom && wanted.bottom <= record.height;
    if (inside) {
        node.crop = wanted;
        RECT region = node.crop;
        g_vwFunctions.AttachStreamRegion(record.id, &region, window);
    } else {
        node.crop = RECT{0, 0, 0, 0};
        g_vwFunctions.AttachStream(record.id, window);
    }
}

void vwAPIClass::DetachWindow(int index, HWND window)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return;
    StreamRecord& record = m_streams[index];
    StreamState& state = m_streamStates[index];

    WindowNode* previous = nullptr;
    WindowNode* node = FindWindowNode(index, window, &previous);
    bool remove = node != nullptr;

    // The preview-reference node goes with its last reference.
    if (node && !window) {
        if (--node->previewRefs <= 0) {
            record.flags &= ~STREAM_PREVIEW;
            SendRecord(index);
        } else {
            remove = false;
        }
    }

    if (remove) {
        if (window)
            g_vwFunctions.DetachStream(record.id, window);
        if (previous)
            previous->next = node->next;
        else
            state.windows = node->next;
        delete node;
    }

    // The last window closes the stream and resets the input.
    if (!state.windows)
        ResetAfterLastWindow(index);

    // With automatic prescale, a change of the largest window is sent.
    if (UpdateLargestWindow(index) && m_autoPrescale && state.windows)
        SendRecord(index);
}

void vwAPIClass::ResetAfterLastWindow(int index)
{
    StreamRecord& record = m_streams[index];
    StreamState& state = m_streamStates[index];
    g_vwFunctions.CloseStream(record.id);
    // Every setting bit but hidden goes, prescale included; with no window nothing is sent.
    record.settings &= SETTING_HIDDEN;
    SetDefaultPicture(record);
    record.outputBounds = RECT{0, 0, 0, 0};
    state.lastRendered = state.lastCaptured = 0;
    state.lastCounter = 0;
    state.renderedDelta = state.capturedDelta = 0;
    state.counterDelta = 1;
    std::memset(state.description, 0, sizeof state.description);
}

bool vwAPIClass::GetWindowCrop(int index, HWND window, RECT* rect)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index) || !rect || !m_streamStates[index].windows)
        return false;
    WindowNode* node = FindWindowNode(index, window);
    if (!node)
        return false;
    *rect = node->crop;
    return true;
}

bool vwAPIClass::UpdateLargestWindow(int index) { return ScanLargestWindow(index, nullptr); }

bool vwAPIClass::ScanLargestWindow(int index, const AttachReads* reads)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return false;
    StreamState& state = m_streamStates[index];
    bool grew = false;
    std::size_t next = 0;
    for (WindowNode* node = state.windows; node; node = node->next) {
        int width = 0;
        int height = 0;
        // The walk saw the list before a new window went to its front.
        const RECT* client = nullptr;
        bool known = false;
        if (reads && next < reads->walked.size() && reads->walked[next].window == node->window) {
            const AttachReads::Client& seen = reads->walked[next++];
            known = true;
            client = seen.readable ? &seen.client : nullptr;
        } else if (reads && node->window == reads->window) {
            known = true;
            client = reads->own.hasClient ? &reads->own.client : nullptr;
        }
        if (known) {
            if (!client || !node->window)
                continue;
            width = client->right - client->left;
            height = client->bottom - client->top;
        } else if (!ClientSize(node->window, width, height)) {
            continue;
        }
        if (Grow(WidthAxis(state), width, node->window))
            grew = true;
        if (Grow(HeightAxis(state), height, node->window))
            grew = true;
    }
    if (grew && m_autoPrescale)
        SetPrescaleNoApply(index, state.largestWidth, state.largestHeight);
    return grew;
}

void vwAPIClass::NotifyWindowResized(int index, HWND window)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return;
    StreamState& state = m_streamStates[index];
    int width = 0;
    int height = 0;
    if (!ClientSize(window, width, height))
        return;
    bool severalNodes = state.windows && state.windows->next;

    // The largest width and height, one axis after the other.
    bool changed = Resize(WidthAxis(state), width, window, severalNodes);
    if (Resize(HeightAxis(state), height, window, severalNodes))
        changed = true;

    if (changed && m_autoPrescale)
        SetPrescale(index, state.largestWidth, state.largestHeight);
}

void vwAPIClass::SetAutoPrescale(bool on)
{
    for (std::uint32_t i = 0; i < m_streamCount; ++i) {
        if (on)
            EnableAutoPrescale(static_cast<int>(i));
        else
            DisableAutoPrescale(static_cast<int>(i));
    }
}

void vwAPIClass::EnableAutoPrescale(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return;
    m_autoPrescale = true;
    const StreamState& state = m_streamStates[index];
    if (state.largestWidth > 0 && state.largestHeight > 0)
        SetPrescale(index, state.largestWidth, state.largestHeight);
}

void vwAPIClass::DisableAutoPrescale(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_autoPrescale = false;
    if (ValidIndex(index) && (m_streams[index].settings & SETTING_PRESCALE_MASK))
        ClearPrescale(index);
}

void vwAPIClass::UpdateOutputBounds(int index, int left, int top, int right, int bottom)
{
    const RECT given = {left, top, right, bottom};
    UpdateOutputBoundsAround(index, &given);
}

void vwAPIClass::UpdateOutputBoundsAround(int index, const RECT* given, AttachReads* reads)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index) || GetDesktopMode() == DESKTOP_STATIC)
        return;
    StreamRecord& record = m_streams[index];
    const StreamState& state = m_streamStates[index];

    record.settings |= SETTING_OUTPUT_BOUNDS;
    RECT before = record.outputBounds;

    // The box around the given rectangle and every attached window whose
    // rectangle can be read.
    Box box;
    if (given)
        box.Grow(*given);
    for (WindowNode* node = state.windows; node; node = node->next) {
        if (!reads) {
            RECT outer;
            if (node->window && GetWindowRect(node->window, &outer))
                box.Grow(outer);
            continue;
        }
        const WindowGeometryAnswer geometry =
            node->window == reads->window ? reads->own : GetWindowGeometry(node->window);
        if (geometry.hasOuter)
            box.Grow(geometry.outer);
        reads->walked.push_back(AttachReads::Client{node->window, geometry.hasClient, geometry.client});
    }

    // Every GPU output the box reaches; edges are exclusive.
    RECT bounds = {0, 0, 0, 0};
    for (std::uint32_t e = 0; box.has && e < m_engineCount; ++e) {
        RECT overlap;
        if (IntersectRect(&overlap, &box.rect, &m_engines[e].bounds))
            UnionRect(&bounds, &bounds, &m_engines[e].bounds);
    }
    record.outputBounds = bounds;

    // Sent only when the bounds changed, or when no window is left.
    if (EqualRect(&bounds, &before) && state.windows)
        return;
    SendRecord(index);
}

void vwAPIClass::CloseAllStreams()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (std::uint32_t i = 0; i < m_streamCount; ++i) {
        StreamRecord& record = m_streams[i];
        StreamState& state = m_streamStates[i];
        while (WindowNode* node = state.windows) {
            g_vwFunctions.DetachStream(record.id, node->window);
            state.windows = node->next;
            delete node;
        }
        // Prescale and decimation are switched off, their values kept; with no
        // window left there is nothing to send.
        record.settings &= ~(SETTING_PRESCALE_MASK | SETTING_DECIMATION);
        g_vwFunctions.CloseStream(record.id);
    }
}
