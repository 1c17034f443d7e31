/*
 * Turns a loaded car model into scene objects: body parts go under one object, each wheel's parts
 * under its holder, and the library's paint, glass and rim materials are swapped for clones in the
 * car's own colours. Dress finds the model and all four wheel nodes before it creates anything, so
 * a false return leaves the scene as it was and the caller can build another body. One set of
 * clones is passed through body and wheels, so the whole car shares it.
 */
#include "content/CarModels.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"
#include "engine/resources/Resources.h"
#include "vehicle/CarBuilder.h"

namespace smk::CarModels {

namespace {

// One car's own paint, glass and rim materials in its stock colours, shared by its renderers.
struct CarMaterials {
    std::shared_ptr<Material> paint, glass, rim;
};

// Cloning first keeps the new name and colour off the material that other cars may share.
std::shared_ptr<Material> Own(const std::shared_ptr<Material>& shared, const std::string& name) {
    auto m = shared->Clone();
    m->SetName(name);
    return m;
}

void Repaint(GameObject* root, CarMaterials& own, const std::string& carName, const CarPaint& paint) {
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        // The swaps are made in a local list, and the renderer gets them only when the list is
        // handed back below.
        Renderer::MaterialList slots = r->sharedMaterials();
        for (auto& m : slots) {
            if (!m) continue;
            if (m->name() == ModelLibrary::kPaintMaterial) {
                // The clone is made and coloured at the first matching slot; later slots, and
                // later calls with the same set, reuse it.
                if (!own.paint) (own.paint = Own(m, carName + " Paint"))->SetColor("_Color", paint.body);
                m = own.paint;
            } else if (m->name() == ModelLibrary::kGlassMaterial) {
                if (!own.glass) (own.glass = Own(m, carName + " Glass"))->SetColor("_Color", paint.glass);
                m = own.glass;
            } else if (m->name() == ModelLibrary::kRimMaterial) {
                if (!own.rim) (own.rim = Own(m, carName + " Rim"))->SetColor("_RimColor", paint.rim);
                m = own.rim;
            }
        }
        r->SetSharedMaterials(std::move(slots));
    }
}

// The wheel node's tyre and rim under the holder, named plainly ("Tyre", "Rim").
void HangWheel(ModelLibrary& library, const std::shared_ptr<Model>& model, int wheelNode, GameObject* holder) {
    for (int child : model->nodes[static_cast<size_t>(wheelNode)].children) {
        GameObject* part = library.InstantiateNode(model, child, holder);
        const std::string& n = part->name();
        // rfind from position 0 is a starts-with test, so "Tyre_FL" becomes plain "Tyre".
        if (n.rfind(kTyreName, 0) == 0) part->SetName(kTyreName);
        if (n.rfind(kRimName, 0) == 0) part->SetName(kRimName);
    }
}

}  // namespace

std::shared_ptr<Model> Find(Engine& engine, const std::string& carName) {
    return Resources::Of(engine).LoadModel(kModelsFolder + carName);
}

bool Dress(Engine& engine, const std::string& carName, GameObject* visual,
           const std::array<GameObject*, 4>& wheelHolders, const CarPaint& paint, Vector3& seat) {
    std::shared_ptr<Model> model = Find(engine, carName);
    if (!model || model->roots.size() != 1) return false;
    ModelLibrary& library = ModelLibrary::Of(engine);
    // The single root is only a container: its direct children are the parts to place.
    const ModelNode& root = model->nodes[static_cast<size_t>(model->roots.front())];
    std::array<int, 4> wheels{};
    for (int i = 0; i < 4; ++i) {
        wheels[static_cast<size_t>(i)] = model->FindNode(std::string(kWheelNodePrefix) + CarBuilder::kWheelNames[i]);
        if (wheels[static_cast<size_t>(i)] < 0) return false;
    }
    Engine::BuildScope scope(engine);
    CarMaterials own;
    for (int child : root.children) {
        const std::string& n = model->nodes[static_cast<size_t>(child)].name;
        if (n.rfind(kWheelNodePrefix, 0) == 0) continue;
        if (n == kSeatNode) {
            // Written only when the model has a seat node, so the caller must fill in a default
            // beforehand.
            seat = model->NodePosition(child);
            continue;
        }
        library.InstantiateNode(model, child, visual);
    }
    Repaint(visual, own, carName, paint);
    for (size_t i = 0; i < 4; ++i) {
        if (!wheelHolders[i]) continue;
        HangWheel(library, model, wheels[i], wheelHolders[i]);
        Repaint(wheelHolders[i], own, carName, paint);
    }
    return true;
}

}  // namespace smk::CarModels
