#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Canvas;
class Sprite;
class Texture;
}  // namespace engine

namespace slingball {

// Static helpers the whole game leans on: random draws without repeats and shuffles, finding
// objects and components by name, spawning copies of templates, showing and hiding, angle and
// position conversions, automatic labels, click debouncing and screen capture.
// Everything runs on the main thread.
class TolvikUtils {
public:
    // The platform's line separator, and the line-break marker inside table texts.
    static constexpr std::string_view newline = "\n";
    static constexpr std::string_view linebreakN = "/n";

    // ---- Random draws ----------------------------------------------------------------------
    // Every draw reseeds from the engine's random source: cryptographic by default, and the
    // same sequence in a run seeded with --seed.

    // Four bytes of the random source as a little-endian signed 32-bit integer.
    static int GetRandomSeed();
    // Uniform over min..max, both ends included; min when max < min.
    static int RandomInt(int min, int max);
    // True when `value` is in `set`; otherwise adds it and answers false.
    static bool IsExit(std::set<int>& set, int value);
    // A value of min..max that `set` does not hold yet, added to it. `set` is the caller's
    // memory of values given: once it holds the whole range it is cleared and a new cycle
    // starts, so each value comes once per cycle, in random order.
    static int RandomIntNotRepeat(int min, int max, std::set<int>& set);
    // Every value of min..max once, in random order.
    static std::vector<int> RandomIntNotRepeat(int min, int max);
    // RandomInt(min, max), negated half of the time.
    static int RandomIntOPP(int min, int max);
    // A coin flip.
    static bool Hit();

    // A random element, or none for an empty list.
    template <class T>
    static std::optional<T> RandomList(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<size_t>(RandomInt(0, static_cast<int>(list.size()) - 1))];
    }
    // A random element whose index `set` does not hold yet (see RandomIntNotRepeat).
    template <class T>
    static std::optional<T> RandomListNotRepeat(const std::vector<T>& list, std::set<int>& set) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<size_t>(
            RandomIntNotRepeat(0, static_cast<int>(list.size()) - 1, set))];
    }
    // A random element other than `repeatT` whenever the list holds another one; a
    // one-element list gives its element.
    template <class T>
    static std::optional<T> RandomListNotRepeat(const std::vector<T>& list, const T& repeatT) {
        if (list.empty()) return std::nullopt;
        int index = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == repeatT) {
                index = static_cast<int>(i);
                break;
            }
        std::set<int> set{index};
        return list[static_cast<size_t>(
            RandomIntNotRepeat(0, static_cast<int>(list.size()) - 1, set))];
    }
    // Shuffles in place, every order equally likely (Fisher-Yates from the end).
    template <class T>
    static void Reshuffle(std::vector<T>& list) {
        ShuffleDraws draws;
        for (size_t k = list.size(); k-- > 0;) {
            size_t j = draws.Next(k);
            using std::swap;
            swap(list[j], list[k]);
        }
    }

    // ---- Scene objects ---------------------------------------------------------------------

    // The child of `parent` with that name, or at that path of child names ("a/b"); none for
    // no parent.
    static engine::GameObject* FindObjectByName(engine::GameObject* parent, std::string_view name);
    // Depth-first by levels: the direct lookup below `parent` first, then each direct child's
    // subtree in order, so a direct child is found before anything deeper and a match inside
    // an earlier child wins over one inside a later child.
    static engine::GameObject* FindObjectByNameInAllChildren(engine::GameObject* parent,
                                                             std::string_view name);
    // FindObjectByNameInAllChildren when the parent exists, else none.
    static engine::GameObject* FindObject(engine::GameObject* parent, std::string_view name);
    // The same below the first active object named `parentName` in the open scenes.
    static engine::GameObject* FindObject(std::string_view parentName, std::string_view name);
    // The T on the object FindObjectByNameInAllChildren finds, or none.
    template <class T>
    static T* FindComponent(engine::GameObject* object, std::string_view name) {
        engine::GameObject* found = FindObjectByNameInAllChildren(object, name);
        return found ? found->GetComponent<T>() : nullptr;
    }

    // A copy of the template at `path` at the root of the active scene; none when the path
    // holds no template.
    static engine::GameObject* InstantiateTemplate(std::string_view path);
    // A copy under `parent`, keeping the template's local position, rotation and scale.
    static engine::GameObject* InstantiateTemplate(std::string_view path,
                                                   engine::Transform* parent);
    // A copy at a world position and rotation under `parent` (or at the root).
    static engine::GameObject* InstantiateTemplate(std::string_view path,
                                                   const engine::Vector3& position,
                                                   const engine::Quaternion& rotation,
                                                   engine::Transform* parent);

    // Changes the object's own active flag only when it differs; nothing for no object.
    static void SetActive(engine::GameObject* object, bool active);
    // Deactivates every active direct child.
    static void DisableAllChildren(engine::GameObject* parent);
    // Destroys every direct child (at the end of the frame).
    static void DestoryAllChildren(engine::GameObject* parent);
    // Local scale 1, local rotation identity, local position 0.
    static void ResetTransform(engine::GameObject* object);
    // Moves `child` under `parent` with a reset local transform, optionally taking the
    // parent's layer; returns the child.
    static engine::GameObject* AddChild(engine::GameObject* parent, engine::GameObject* child,
                                        bool layerFollowParent);
    // The object's T, added first when missing.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* object) {
        if (!object) return nullptr;
        if (T* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }

    // ---- Geometry --------------------------------------------------------------------------

    // The unit vector at `degrees` counter-clockwise from +x.
    static engine::Vector2 AngleToVector2(float degrees);
    // The signed angle from `direction` to +x, counter-clockwise positive, in -180..180:
    // (0, 1) gives -90, (-1, 0) gives 180, the zero vector 0.
    static float Vector2ToAngle(const engine::Vector2& direction);
    // The world position of `world` as seen by the main camera, taken back into the world
    // through the canvas's camera: x and y of that point, z from the canvas's own anchored
    // position.
    static engine::Vector3 WorldToUIPoint(engine::Canvas* canvas, engine::Transform* world);

    // ---- UI --------------------------------------------------------------------------------

    // Fills every text label below `object` (inactive ones included) whose object name begins
    // with "@" with the string-table text of that whole name, "/n" turned into line breaks. A
    // missing key logs a warning and leaves the label as it is.
    static void AutoSetLabel(engine::GameObject* object);
    // Click debounce per key on real time: the first click of a key and every click more than
    // `t` seconds after the last accepted one answer true; a rejected click does not extend
    // the wait.
    static bool CanClick(std::string_view key, float t);
    static bool CanClick(float t) { return CanClick("_default_", t); }

    // Draws a frame now and reads it into the shared capture texture, RGBA when `isTransparent`
    // else opaque; the texture is kept while the screen size stays. None without a camera; a
    // blank texture when the renderer keeps no pixels (the null renderer). The engine draws
    // through the main camera and every layer, so `camera` only has to exist and `cullingMask`
    // is not applied yet (the engine's camera has no culling mask).
    static std::shared_ptr<engine::Texture> CaptureScreen(engine::Camera* camera,
                                                          bool isTransparent, int cullingMask);
    // CaptureScreen(main camera, false, -1).
    static std::shared_ptr<engine::Texture> DoSnapshot();
    // The last capture (shared by the settings panel's share button).
    static std::shared_ptr<engine::Texture> LastCaptureTexture();
    static const std::optional<std::string>& LastCaptureFileName();

    // The device language (QxUtils::GetLanguage).
    static std::string GetLanguage();

    // ---- Files and small leftovers ---------------------------------------------------------

    // The remote-settings switch "isDebugAds" (true when unset).
    static bool IsDebugAds();
    // Writes the texture as PNG; false for no texture or a failed write.
    static bool SaveTexture(const engine::Texture* texture, const std::string& path);
    // A new texture from a PNG file; none when the file is missing or unreadable.
    static std::shared_ptr<engine::Texture> GetTexture(const std::string& path);
    static bool RemoveTexture(const std::string& path);
    // False when the source is missing.
    static bool RenameTexture(const std::string& from, const std::string& to);
    // The same in the persistent data folder, the file being <folder>/<name>.png.
    static bool SaveTexturePersistent(const engine::Texture* texture, const std::string& name);
    static std::shared_ptr<engine::Texture> GetTextureFrom(const std::string& name);
    static bool RemoveTexturePersistent(const std::string& name);
    static bool RenameTexturePersistent(const std::string& from, const std::string& to);
    // A sprite over the whole texture with its pivot at the centre.
    static std::shared_ptr<engine::Sprite> GetSprite(std::shared_ptr<engine::Texture> texture);
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& name);
    // Captures the screen without the layer "UI" into the last photo and saves it as
    // "screenShot" in the persistent data folder.
    static std::shared_ptr<engine::Texture> TakePhoto();
    static std::shared_ptr<engine::Texture> lastTakePhotoTexture();

    // XML documents of values that convert to and from JSON (nlohmann to_json/from_json), in
    // <persistent data folder>/<name>.xml.
    template <class T>
    static bool SaveToXml(const std::string& name, const T& value) {
        return SaveJsonAsXml(name, nlohmann::json(value));
    }
    template <class T>
    static std::optional<T> LoadFromXml(const std::string& name) {
        std::optional<nlohmann::json> json = LoadJsonFromXml(name);
        if (!json) return std::nullopt;
        try {
            return json->get<T>();
        } catch (const std::exception& e) {
            ReportXmlError(name, e.what());
            return std::nullopt;
        }
    }
    template <class T>
    static std::string Serializer(const T& value) {
        return JsonToXmlText(nlohmann::json(value));
    }
    static bool SaveJsonAsXml(const std::string& name, const nlohmann::json& value);
    static std::optional<nlohmann::json> LoadJsonFromXml(const std::string& name);
    static std::string JsonToXmlText(const nlohmann::json& value);
    static std::optional<nlohmann::json> XmlTextToJson(std::string_view xml, std::string& error);

    static void ShareMore() {}
    static void SetLocalizSprite(engine::GameObject*) {}

    // The folder for the files above: the saved-state folder unless set (the app sets it to
    // its data directory).
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);

private:
    // Draws for Reshuffle: a generator seeded once from the engine's random source.
    class ShuffleDraws {
    public:
        ShuffleDraws();
        // Uniform in 0..maxInclusive.
        size_t Next(size_t maxInclusive);

    private:
        uint64_t mState;
    };

    static void ReportXmlError(const std::string& name, const std::string& what);
};

}  // namespace slingball
