/*
 * Turns a binary glTF file into the game's own model of meshes, materials, textures and a node
 * tree. LoadGlb reads the bytes, FromGlb lets tinygltf parse them with DecodeImage as its image
 * decoder, and Convert copies the result over, mirroring x on the way. File indices are checked
 * before they are followed. A failed step fills the error string and the caller gets null, not a
 * partial model. The queries at the end work on the finished model alone.
 */
#include "engine/resources/Model.h"

#include <cstring>
#include <utility>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <tiny_gltf.h>

namespace smk {

namespace {

// Both the decode request and the size of the copied pixel array use this, so the two must stay
// equal.
constexpr int kChannels = 4;

// glTF is right-handed with x to the left of a model facing +z; the game is left-handed with x
// to the right. Mirroring x maps one onto the other.
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }

// Images are decoded by the game (stb_image to RGBA8), never by the loader's own choice of
// decoder, so every texture arrives in the one pixel layout the renderer uploads.
bool DecodeImage(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    int w = 0, h = 0, n = 0;
    // Passing kChannels forces four channels whatever the file holds; n receives the file's own
    // count and is not used further. A picture without alpha comes out opaque.
    unsigned char* data = stbi_load_from_memory(bytes, size, &w, &h, &n, kChannels);
    if (!data) {
        if (err) *err += "an embedded image could not be decoded\n";
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = kChannels;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // The pixels are copied before stb_image's buffer is freed. A 2 by 2 picture takes 2 * 2 * 4 =
    // 16 bytes; the casts make the product a size_t, so a large picture does not overflow int.
    image->image.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * kChannels);
    stbi_image_free(data);
    return true;
}

// The buffer behind an accessor, or null when the file's indices point nowhere.
const tinygltf::Buffer* BufferOf(const tinygltf::Model& m, const tinygltf::Accessor& a, const tinygltf::BufferView*& view) {
    // An accessor without a buffer view has index -1 and ends here too. Callers must test the
    // returned buffer, because view may already be set when the buffer index turns out to be bad.
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return nullptr;
    view = &m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view->buffer < 0 || view->buffer >= static_cast<int>(m.buffers.size())) return nullptr;
    return &m.buffers[static_cast<size_t>(view->buffer)];
}

// Reads `count` elements of `components` floats from an accessor; false when it is not floats.
bool ReadFloats(const tinygltf::Model& m, int accessorIndex, int components, std::vector<float>& out) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size())) return false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(accessorIndex)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return false;
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components) return false;
    const tinygltf::BufferView* viewPtr = nullptr;
    const tinygltf::Buffer* bufferPtr = BufferOf(m, a, viewPtr);
    if (!bufferPtr) return false;
    const tinygltf::BufferView& view = *viewPtr;
    const tinygltf::Buffer& buffer = *bufferPtr;
    const size_t element = sizeof(float) * static_cast<size_t>(components);
    // A stride of 0 means tightly packed elements. Otherwise attributes may be interleaved, and
    // the stride leads from one element to the next of the same attribute.
    const size_t stride = view.byteStride ? view.byteStride : element;
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three positions of 12 bytes at
    // stride 16 need 2 * 16 + 12 = 44 bytes after start. The count test keeps count - 1 from
    // wrapping round at zero.
    if (a.count > 0 && start + stride * (a.count - 1) + element > buffer.data.size()) return false;
    out.resize(a.count * static_cast<size_t>(components));
    for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * components], &buffer.data[start + i * stride], element);
    return true;
}

// Widens indices of 1, 2 or 4 bytes to 32 bits and checks each against vertexCount. On failure out
// may be partly filled, so the caller has to discard it.
bool ReadIndices(const tinygltf::Model& m, int accessorIndex, size_t vertexCount, std::vector<uint32_t>& out) {
    if (accessorIndex < 0) {  // not indexed: every three vertices make a triangle
        out.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) out[i] = static_cast<uint32_t>(i);
        return true;
    }
    if (accessorIndex >= static_cast<int>(m.accessors.size())) return false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(accessorIndex)];
    const tinygltf::BufferView* viewPtr = nullptr;
    const tinygltf::Buffer* bufferPtr = BufferOf(m, a, viewPtr);
    if (!bufferPtr) return false;
    const tinygltf::BufferView& view = *viewPtr;
    const tinygltf::Buffer& buffer = *bufferPtr;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (size != 1 && size != 2 && size != 4) return false;
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
    const size_t start = view.byteOffset + a.byteOffset;
    if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(size) > buffer.data.size()) return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = &buffer.data[start + i * stride];
        uint32_t v = 0;
        if (size == 1) v = *p;
        // Copied with memcpy because the bytes need not be aligned for a wider read.
        if (size == 2) { uint16_t s; std::memcpy(&s, p, 2); v = s; }
        if (size == 4) std::memcpy(&v, p, 4);
        if (v >= vertexCount) return false;
        out[i] = v;
    }
    // An indexed list must hold whole triangles: 7 indices are refused.
    return out.size() % 3 == 0;
}

// Positions are required, while normals and texture coordinates are left empty when missing, not
// floats or of a different count than the positions. As an example of the mirror, corners (0,0,0),
// (1,0,0), (0,1,0) face +z. With x negated their cross product points to -z, and reordering the
// indices from 0, 1, 2 to 0, 2, 1 brings it back to +z.
bool ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, ModelPrimitive& out, std::string& error) {
    // The comma operator sets the message first and then returns false; the other error returns
    // here and in Convert work the same way.
    if (p.mode != TINYGLTF_MODE_TRIANGLES) return error = "only triangle lists are read", false;
    auto attr = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    std::vector<float> pos, nrm, uv;
    if (!ReadFloats(m, attr("POSITION"), 3, pos)) return error = "a primitive has no float positions", false;
    const size_t n = pos.size() / 3;
    for (size_t i = 0; i < n; ++i) out.positions.push_back(Mirror({pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]}));
    if (attr("NORMAL") >= 0 && ReadFloats(m, attr("NORMAL"), 3, nrm) && nrm.size() == pos.size()) {
        for (size_t i = 0; i < n; ++i) out.normals.push_back(Mirror({nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]}));
    }
    if (attr("TEXCOORD_0") >= 0 && ReadFloats(m, attr("TEXCOORD_0"), 2, uv) && uv.size() == 2 * n) {
        for (size_t i = 0; i < n; ++i) out.uvs.push_back({uv[2 * i], uv[2 * i + 1]});
    }
    // This has to follow the positions, as n is the limit the indices are checked against.
    if (!ReadIndices(m, p.indices, n, out.indices)) return error = "a primitive's triangles are malformed", false;
    // A mirror turns every triangle over: swapping two corners makes Cross(b - a, c - a) point out
    // of the front face again.
    for (size_t i = 0; i + 2 < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    out.material = p.material;
    return true;
}

// Missing components default to 1 and missing alpha to the given value, so the three-number
// emissive factor gets alpha 1.
Color ColorOf(const std::vector<double>& v, float alpha = 1.0f) {
    auto at = [&](size_t i, float d) { return i < v.size() ? static_cast<float>(v[i]) : d; };
    return Color(at(0, 1), at(1, 1), at(2, 1), at(3, alpha));
}

void ReadMaterials(const tinygltf::Model& m, Model& out) {
    for (const tinygltf::Material& src : m.materials) {
        ModelMaterial mat;
        mat.name = src.name;
        const auto& pbr = src.pbrMetallicRoughness;
        mat.baseColor = ColorOf(pbr.baseColorFactor);
        mat.emissive = ColorOf(src.emissiveFactor);
        mat.metallic = static_cast<float>(pbr.metallicFactor);
        mat.roughness = static_cast<float>(pbr.roughnessFactor);
        mat.transparent = src.alphaMode == "BLEND";
        const int tex = pbr.baseColorTexture.index;
        if (tex >= 0 && tex < static_cast<int>(m.textures.size())) {
            // glTF goes from material to texture to image. The image index is what gets stored,
            // and it fits out.textures because the loop below adds exactly one texture per image,
            // in order.
            const int source = m.textures[static_cast<size_t>(tex)].source;
            if (source >= 0 && source < static_cast<int>(m.images.size())) mat.baseColorTexture = source;
        }
        out.materials.push_back(mat);
    }
    for (const tinygltf::Image& img : m.images) {
        auto t = std::make_shared<Texture>(img.name.empty() ? out.name + " texture" : img.name, img.width, img.height);
        // Pixels are taken over only when their size matches the buffer the texture made for its
        // width and height; otherwise that buffer stays as it was.
        if (img.image.size() == t->pixels().size()) t->mutablePixels() = img.image;
        t->SetDrawOnly(true);  // a model's pictures are only ever uploaded
        out.textures.push_back(t);
    }
}

// Translation, rotation and scale are each optional, and an absent one leaves the node's initial
// value. A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). Scale needs
// no mirroring, since stretching along x is the same in both directions. Parent and children are
// left to Convert.
void ReadNode(const tinygltf::Node& src, ModelNode& node) {
    node.name = src.name;
    node.mesh = src.mesh;
    if (src.translation.size() == 3)
        node.position = Mirror({static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                                static_cast<float>(src.translation[2])});
    if (src.rotation.size() == 4)  // mirroring x turns a rotation's y and z the other way
        node.rotation = Quaternion(static_cast<float>(src.rotation[0]), -static_cast<float>(src.rotation[1]),
                                   -static_cast<float>(src.rotation[2]), static_cast<float>(src.rotation[3]));
    if (src.scale.size() == 3)
        node.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]), static_cast<float>(src.scale[2])};
}

// Meshes are converted first so that the nodes' mesh indices can be checked against the finished
// list.
bool Convert(const tinygltf::Model& m, Model& out, std::string& error) {
    for (const tinygltf::Mesh& src : m.meshes) {
        ModelMesh mesh;
        mesh.name = src.name;
        for (const tinygltf::Primitive& p : src.primitives) {
            ModelPrimitive prim;
            if (!ReadPrimitive(m, p, prim, error)) return false;
            mesh.primitives.push_back(std::move(prim));
        }
        out.meshes.push_back(std::move(mesh));
    }
    ReadMaterials(m, out);
    // All nodes must exist before the loop, because a child may have a higher index than its
    // parent. Its parent is then written before ReadNode reaches it, which works only because
    // ReadNode leaves that field alone.
    out.nodes.resize(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        ReadNode(m.nodes[i], out.nodes[i]);
        if (out.nodes[i].mesh >= static_cast<int>(out.meshes.size())) return error = "a node names a missing mesh", false;
        for (int c : m.nodes[i].children) {
            // A parent of 0 or more means the child was already claimed, so a node listed twice is
            // refused.
            if (c < 0 || c >= static_cast<int>(m.nodes.size()) || out.nodes[static_cast<size_t>(c)].parent >= 0)
                return error = "the node tree is malformed", false;
            out.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
            out.nodes[i].children.push_back(c);
        }
    }
    // Without a default scene the first one is used. A file with no scenes still loads, with roots
    // left empty.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (scene < static_cast<int>(m.scenes.size())) {
        for (int r : m.scenes[static_cast<size_t>(scene)].nodes)
            if (r >= 0 && r < static_cast<int>(out.nodes.size())) out.roots.push_back(r);
    }
    return true;
}

}  // namespace

int ModelMesh::triangleCount() const {
    int n = 0;
    for (const ModelPrimitive& p : primitives) n += static_cast<int>(p.indices.size() / 3);
    return n;
}

std::shared_ptr<Model> Model::FromGlb(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error) {
    tinygltf::TinyGLTF loader;
    // The decoder must be set before loading, as images are decoded during the parse.
    loader.SetImageLoader(&DecodeImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    // Empty input is caught first, so the loader is never called without data.
    if (bytes.empty() ||
        !loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()))) {
        error = err.empty() ? "not a glTF binary" : err;
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    // The name is set before Convert because ReadMaterials uses it to name unnamed textures.
    model->name = name;
    if (!Convert(gltf, *model, error)) return nullptr;
    return model;
}

std::shared_ptr<Model> Model::LoadGlb(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, which FromGlb reports as an error.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromGlb(bytes, file, error);
}

// Names need not be unique; the first match in file order wins, and -1 means none.
int Model::FindNode(const std::string& nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

// Starts at the node's own origin and applies scale, rotation and position of each node up to the
// root. With a child at (1,0,0) under an unrotated parent at (0,3,0) with scale 2, p goes from
// (1,0,0) to (2,3,0). An index outside the list gives zero.
Vector3 Model::NodePosition(int node) const {
    Vector3 p = Vector3::zero;
    for (int n = node; n >= 0 && n < static_cast<int>(nodes.size()); n = nodes[static_cast<size_t>(n)].parent) {
        const ModelNode& nd = nodes[static_cast<size_t>(n)];
        p = nd.rotation * Vector3::Scale(nd.scale, p) + nd.position;
    }
    return p;
}

// Counts each mesh once, however many nodes place it.
int Model::triangleCount() const {
    int n = 0;
    for (const ModelMesh& m : meshes) n += m.triangleCount();
    return n;
}

}  // namespace smk
