/*
 * Runs ImGui frames for an overlay, on a real window or with none. Attach creates the context if
 * needed and starts the SDL and OpenGL back ends; HandleEvent then feeds input, and Draw builds
 * and renders a frame. DrawFrame is the windowless way and shares BuildFrame with Draw. Both ways
 * make the overlay's context current for the work and put the former one back afterwards.
 */
#include "platform/sdk/ImGuiOverlay.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace Platform::Sdk {

namespace {

// OpenGL ES 3.0, as the game's renderer.
constexpr const char* ShaderVersion = "#version 300 es";
// ImGui's own font is drawn for a 720-pixel-high screen and scaled up on taller (phone) screens.
constexpr float ReferenceHeight = 720;

bool IsPointerEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return true;
    default:
        return false;
    }
}

bool IsKeyboardEvent(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
           event.type == SDL_TEXTEDITING;
}

} // namespace

class ImGuiOverlay::ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* _previous;
};

ImGuiOverlay::ImGuiOverlay() = default;

// The back ends keep their state in the context, so they are shut down before it is destroyed. The
// former context is put back only if it was another one; otherwise a destroyed context would
// become current.
ImGuiOverlay::~ImGuiOverlay() {
    if (_window != nullptr) {
        Detach();
    }
    if (_context != nullptr) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::DestroyContext(_context);
        if (previous != _context) {
            ImGui::SetCurrentContext(previous);
        }
    }
}

void ImGuiOverlay::EnsureContext() {
    if (_context != nullptr) {
        return;
    }
    // Read before CreateContext, which makes the new context current when there was none, so that
    // a null is restored too.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing is written next to the executable
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::SetCurrentContext(previous);
}

void ImGuiOverlay::Attach(SDL_Window& window, void* glContext) {
    EnsureContext();
    ContextScope scope(_context);
    if (!ImGui_ImplSDL2_InitForOpenGL(&window, glContext)) {
        Log::Error("The debug overlay could not start ImGui's SDL back end");
        return;
    }
    if (!ImGui_ImplOpenGL3_Init(ShaderVersion)) {
        // Undoes the SDL half, so a failed start leaves neither back end running.
        ImGui_ImplSDL2_Shutdown();
        Log::Error("The debug overlay could not start ImGui's OpenGL ES back end");
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(&window, &width, &height);
    // A height of 1440 gives a scale of 2; 480 is held at 1 and 2400 (3.33) at 3.
    ImGui::GetIO().FontGlobalScale = std::clamp(float(height) / ReferenceHeight, 1.0f, 3.0f);
    // Set last, so that the overlay counts as attached only once both back ends have started.
    _window = &window;
}

void ImGuiOverlay::Detach() {
    if (_window == nullptr) {
        return;
    }
    ContextScope scope(_context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    _window = nullptr;
}

bool ImGuiOverlay::HandleEvent(const SDL_Event& event) {
    if (OnEvent(event)) {
        return true;
    }
    if (_window == nullptr || !IsOpen()) {
        return false;
    }
    ContextScope scope(_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui works these flags out in NewFrame, so the answer reflects the last frame built, not
    // this event alone.
    return (IsPointerEvent(event) && io.WantCaptureMouse) ||
           (IsKeyboardEvent(event) && io.WantCaptureKeyboard);
}

void ImGuiOverlay::BuildFrame() {
    ImGui::NewFrame();
    DrawContents();
    ImGui::Render();
}

void ImGuiOverlay::Draw() {
    if (_window == nullptr || !IsOpen()) {
        return;
    }
    ContextScope scope(_context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    BuildFrame();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiOverlay::DrawFrame(float width, float height) {
    if (!IsOpen()) {
        return false;
    }
    EnsureContext();
    ContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60;
    // NewFrame needs a built font atlas. Asking for the pixels builds it; the pixels themselves
    // are not used here.
    if (!io.Fonts->IsBuilt()) {
        unsigned char* pixels = nullptr;
        int atlasWidth = 0, atlasHeight = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
    }
    BuildFrame();
    return true;
}

} // namespace Platform::Sdk
