/*
 * Forwards effect cache requests to the effectCaches object when one is set and the needed
 * pointers are not null. Without it, commands do nothing and queries answer false or zero, so
 * callers need no check of their own.
 */
#include "engine/render/i_renderer_effect_caches.h"
#include "engine/render/renderer.h"

namespace zubo::render {

// False covers a missing cache object, a null or empty list, and a refusal by the caches
// themselves.
bool Renderer::PreloadEffectCache(const EffectCacheEntry* entries, uint32_t count) {
    return effectCaches != nullptr && entries != nullptr && count != 0 &&
           effectCaches->PreloadEffectCache(entries, count);
}

void Renderer::GetPreloadEffectCacheProgress(int32_t* done, int32_t* total) {
    // The counts start at zero and go through unsigned locals, so both outputs are written even
    // without caches, as 0 of 0. The caller's two pointers must not be null.
    uint32_t doneCount = 0;
    uint32_t totalCount = 0;
    if (effectCaches != nullptr) {
        effectCaches->GetPreloadEffectCacheProgress(&doneCount, &totalCount);
    }
    *done = static_cast<int32_t>(doneCount);
    *total = static_cast<int32_t>(totalCount);
}

void Renderer::CreateEffectCacheFromFile(const char* macroFile, const char* folder, const char* listFile,
                                         int32_t mode) {
    if (effectCaches != nullptr && macroFile != nullptr && folder != nullptr && listFile != nullptr) {
        effectCaches->CreateEffectCacheFromFile(macroFile, folder, listFile, mode);
    }
}

// The macros arrive as a reference, so only the two strings are tested, where the file variant
// also tests its macro file.
void Renderer::CreateEffectCache(const ShaderMacroSet& macros, const char* folder, const char* listFile, int32_t mode) {
    if (effectCaches != nullptr && folder != nullptr && listFile != nullptr) {
        effectCaches->CreateEffectCache(macros, folder, listFile, mode);
    }
}

// Without caches this stays at 0.0, so a loop waiting for it to grow would not end.
float Renderer::GetCreateEffectCacheProgress() {
    return effectCaches != nullptr ? effectCaches->GetCreateEffectCacheProgress() : 0.0f;
}

void Renderer::SetSeparateCacheFile(const char* listFile) {
    if (effectCaches != nullptr && listFile != nullptr) {
        effectCaches->SetSeparateCacheFile(listFile);
    }
}

void Renderer::CacheShaderSeparate(int32_t index) {
    if (effectCaches != nullptr) {
        effectCaches->CacheShaderSeparate(index);
    }
}

void Renderer::SaveCachedShaders(const char* folder) {
    if (effectCaches != nullptr && folder != nullptr) {
        effectCaches->SaveCachedShaders(folder);
    }
}

}  // namespace zubo::render
