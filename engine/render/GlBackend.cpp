/*
 * Draws a finished DrawList and UI canvases with OpenGL or OpenGL ES. Init must succeed first,
 * with a current context; it links the programs and creates the shared buffers. A frame then runs
 * BeginFrame, which sets the origin of the game's area, Draw or DrawEmpty, which settles whether
 * there is a camera view, and DrawCanvas for the UI on top. Meshes and textures are uploaded on
 * first use and again when their version changes, in caches keyed by id.
 */
#include "engine/render/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Texture.h"
#include "engine/render/UiTexture.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Per instance: a 4x4 model matrix, then a 3x3 normal matrix. That is 25 floats, or 100 bytes, and
// the attribute offsets in MeshFor rely on this layout.
constexpr int InstanceFloats = 16 + 9;

// GL objects for one mesh. The weak reference does not keep the mesh alive; Prune reads its expiry
// as the sign that these objects can be deleted.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
};

struct GpuTexture {
    std::weak_ptr<const Texture> source;
    uint64_t version = 0;
    GLuint id = 0;
};

// Has no weak reference to its source, unlike the other two caches: entries leave when
// UiTexture::TakeRetired reports their id.
struct GpuUiTexture {
    uint64_t version = 0;
    GLuint id = 0;
};

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    // Asks GL once per name and remembers the answer. A name the program does not use gives -1,
    // which is remembered too and which glUniform calls ignore.
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        GLint at = glGetUniformLocation(id, name);
        uniforms.emplace(name, at);
        return at;
    }
};

// Returns 0 when compiling fails, after logging the driver's message; Link relies on that value.
GLuint Compile(GLenum kind, const std::string& source, const char* what) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("[Render] the ") + what + " shader does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both stages are compiled before either result is checked, so errors in both get logged at once.
// On failure program.id is left at 0 and no shader object remains.
bool Link(Program& program, bool es, const char* vertex, const char* fragment, const char* what) {
    std::string header = ShaderSource::Header(es);
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    // A shader attached to a program is only marked for deletion here and goes away with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        Log::Error(std::string("[Render] the ") + what + " program does not link: " + log);
        glDeleteProgram(program.id);
        program.id = 0;
        return false;
    }
    return true;
}

void SetColor3(GLint at, const Color& c) { glUniform3f(at, c.r, c.g, c.b); }

} // namespace

// All GL state of the backend, which keeps GL types out of the header. `ready` turns true only at
// the end of Init, and Draw and DrawCanvas do nothing before that. The origin and view fields
// carry values from one call of a frame to the next.
struct GlBackend::Impl {
    bool ready = false;
    bool es = false;
    Program lit, dynamic, sky, ui;
    GLuint instanceBuffer = 0;
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicEbo = 0;
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0, white = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuUiTexture> uiTextures;
    // The view of the frame drawn last; none when it had no camera.
    bool hasView = false;
    // Where the game's area starts in the window (letterboxing).
    int originX = 0, originY = 0;
    Matrix4 viewProjection{1.0f};
    std::vector<float> instances;
    int frame = 0;

    // Creates the vertex array once per mesh id, then refills its buffers whenever the mesh's
    // version differs from the uploaded one. It may leave other bindings behind, so callers bind
    // what they need afterwards.
    GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh) {
        GpuMesh& g = meshes[mesh->Id()];
        if (g.vao && g.version == mesh->Version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, uv)));
            // glVertexAttribPointer records the buffer bound at the time of the call. Attributes 0
            // to 2 therefore read the mesh's own vertices, while those below read the shared
            // instance buffer.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const GLsizei stride = InstanceFloats * sizeof(float);
            // A matrix attribute takes one slot per column: the model matrix fills slots 3 to 6.
            // The divisor of 1 moves to the next value per instance instead of per vertex.
            for (int i = 0; i < 4; ++i) {
                glEnableVertexAttribArray(3 + i);
                glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(sizeof(float) * 4 * i));
                glVertexAttribDivisor(3 + i, 1);
            }
            // The normal matrix fills slots 7 to 9, after the 16 model floats. Its last column
            // starts at float 16 + 3 * 2 = 22, byte 88.
            for (int i = 0; i < 3; ++i) {
                glEnableVertexAttribArray(7 + i);
                glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(sizeof(float) * (16 + 3 * i)));
                glVertexAttribDivisor(7 + i, 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        }
        // The element buffer binding belongs to the vertex array, so the mesh's array must be
        // bound before its index buffer; otherwise another mesh's array would be changed.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(Vertex)),
                     mesh->Vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                     mesh->Indices().data(), GL_STATIC_DRAW);
        g.source = mesh;
        g.version = mesh->Version();
        return g;
    }

    // Returns the GL texture and uploads it when new or changed. It is bound here only on upload,
    // to the active unit, so callers select unit 0 first and bind the result themselves.
    GLuint TextureFor(const std::shared_ptr<const Texture>& texture) {
        GpuTexture& g = textures[texture->Id()];
        if (g.id && g.version == texture->Version()) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const Image& image = texture->GetImage();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.Pixels().data());
        g.source = texture;
        g.version = texture->Version();
        return g.id;
    }

    // Falls back to the white texel for a null texture and for one whose pixels do not cover its
    // size.
    GLuint UiTextureFor(const UiTexture* texture) {
        if (!texture) return white;
        GpuUiTexture& g = uiTextures[texture->Id()];
        if (g.version == texture->Version()) return g.id ? g.id : white;
        // Recorded before the size check, so a texture with too few pixels is logged once per
        // version and not on every draw.
        g.version = texture->Version();
        size_t bytes = static_cast<size_t>(texture->Width()) * texture->Height() * texture->BytesPerPixel();
        if (texture->Pixels().size() < bytes) {
            Log::Error("[Render] UI texture " + std::to_string(texture->Id()) +
                       " holds fewer pixels than its size; drawn white");
            return white;
        }
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel image 3
        // wide would be read as 4 bytes a row and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        bool alpha = texture->Format() == UiTextureFormat::Alpha8;
        // Coverage in the red channel, read as white with that alpha (no alpha format in core).
        const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN,
                                  alpha ? GL_ONE : GL_BLUE, alpha ? GL_RED : GL_ALPHA};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
                     alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
        return g.id;
    }

    // Deletes the GL side of UI textures whose ids were retired. An id that was never drawn has no
    // entry and is skipped. Draw and DrawEmpty both call this, so ids are also collected in frames
    // without a camera.
    void FreeRetiredUiTextures() {
        for (uint64_t id : UiTexture::TakeRetired()) {
            auto it = uiTextures.find(id);
            if (it == uiTextures.end()) continue;
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            uiTextures.erase(it);
        }
    }

    // GPU copies of meshes and textures that nothing uses any more.
    void Prune() {
        // erase returns the next entry, so the iterator moves forward only in the other branch.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws all instances of one batch in a single call. The lit program must be current, with its
    // frame-wide uniforms set by UseLit.
    void DrawBatch(const DrawList::Batch& batch) {
        const Material& m = *batch.material;
        glUniform4f(lit.U("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
        SetColor3(lit.U("u_emission"), m.emission);
        glUniform1i(lit.U("u_lit"), m.lit ? 1 : 0);
        glUniform1i(lit.U("u_textured"), m.texture ? 1 : 0);
        if (m.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture));
        }
        // The vector is kept between batches to reuse its memory. Three models need 3 * 25 = 75
        // floats.
        instances.resize(batch.models.size() * InstanceFloats);
        float* out = instances.data();
        for (const Matrix4& model : batch.models) {
            const float* src = glm::value_ptr(model);
            std::copy(src, src + 16, out);
            // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a
            // scale of 2 along x turns into 0.5 for the normal's x.
            glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
            const float* n = glm::value_ptr(normal);
            std::copy(n, n + 9, out + 16);
            out += InstanceFloats;
        }
        GpuMesh& g = MeshFor(batch.mesh);
        glBindVertexArray(g.vao);
        // Bound again after MeshFor, which may have left the mesh's vertex buffer bound; the
        // upload below would then overwrite the vertices.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Replaces the whole content for each batch. The vertex arrays refer to the buffer by
        // name, so their attribute setup stays valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                     instances.data(), GL_STREAM_DRAW);
        // The start is given in bytes: a first index of 36 becomes 4 * 36 = 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(sizeof(uint32_t) * batch.firstIndex),
                                static_cast<GLsizei>(batch.models.size()));
    }

    // Makes the lit program current and sets what is the same for the whole frame. Draw calls it
    // again after dynamic geometry has switched programs.
    void UseLit(const DrawList& list) {
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit.U("u_viewProjection"), 1, GL_FALSE,
                           glm::value_ptr(list.GetView().viewProjection));
        const auto& l = list.GetLighting();
        // The list stores the way light travels, while the shader is given the direction towards
        // the light.
        Vector3 toLight = -Math::Normalize(l.direction);
        glUniform3f(lit.U("u_toLight"), toLight.x, toLight.y, toLight.z);
        SetColor3(lit.U("u_lightColor"), l.color);
        SetColor3(lit.U("u_ambientSky"), l.ambientSky);
        SetColor3(lit.U("u_ambientGround"), l.ambientGround);
        glUniform1i(lit.U("u_texture"), 0);
    }
};

GlBackend::GlBackend() : _impl(std::make_unique<Impl>()) {}

GlBackend::~GlBackend() {
    // The context may already be gone; GL objects die with it.
}

bool GlBackend::IsEs() const { return _impl->es; }

std::string GlBackend::Describe() const {
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        // glGetString can return null, for instance without a current context, and a std::string
        // must not be built from that.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

bool GlBackend::Init() {
    Impl& s = *_impl;
    s.es = !epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    // epoxy gives the version as ten times the major number plus the minor one, so 33 is 3.3.
    // Versions 3.0 to 3.2 pass on ES only.
    if (version < 30 || (!s.es && version < 33)) {
        Log::Error("[Render] OpenGL 3.3 or OpenGL ES 3.0 is needed; the context gives " + Describe());
        return false;
    }
    // Stops at the first program that fails, leaving `ready` false.
    if (!Link(s.lit, s.es, ShaderSource::LitVertex(), ShaderSource::LitFragment(), "lit") ||
        !Link(s.dynamic, s.es, ShaderSource::DynamicVertex(), ShaderSource::DynamicFragment(),
              "line and particle") ||
        !Link(s.sky, s.es, ShaderSource::SkyVertex(), ShaderSource::SkyFragment(), "sky") ||
        !Link(s.ui, s.es, ShaderSource::UiVertex(), ShaderSource::UiFragment(), "UI"))
        return false;
    glGenBuffers(1, &s.instanceBuffer);
    // A core profile context refuses to draw without a vertex array bound, even when no attributes
    // are read, as for the sky.
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.dynamicVao);
    glGenBuffers(1, &s.dynamicVbo);
    glGenBuffers(1, &s.dynamicEbo);
    // The array records the layout of DynamicVertex and its index buffer once; Draw later only
    // refills the two buffers.
    glBindVertexArray(s.dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo);
    using V = DrawList::DynamicVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    // Reads the colour as four consecutive floats, so the layout of Color matters here. The same
    // holds for UiVertex below.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynamicEbo);

    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glGenBuffers(1, &s.uiEbo);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiEbo);
    // Unbound so that later element buffer bindings cannot change the UI array by accident.
    glBindVertexArray(0);
    // One white pixel, which UiTextureFor hands out when there is no usable texture.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    s.ready = true;
    return true;
}

// Prepares the window for a game area of the given size at (x, y), in GL's bottom-left
// coordinates. A 1440x1080 area at x 240 in a 1920x1080 window leaves bars at both sides, which
// are cleared to black.
void GlBackend::BeginFrame(int windowWidth, int windowHeight, int x, int y, int width, int height) {
    Impl& s = *_impl;
    // The scissor of the previous frame may still be on and would keep the clear below from
    // reaching the bars.
    glDisable(GL_SCISSOR_TEST);
    const bool bars = x != 0 || y != 0 || width != windowWidth || height != windowHeight;
    if (bars) {
        glViewport(0, 0, windowWidth, windowHeight);
        // glClear leaves depth untouched while depth writes are off.
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Clears of the frame stay inside the game's area.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, width, height);
    }
    // Draw and DrawEmpty place their viewport here, as their own arguments carry only a size.
    s.originX = x;
    s.originY = y;
}

// Fills the game's area for a frame without a camera. Dropping the view makes DrawCanvas skip
// world-space canvases, while screen-space ones still draw.
void GlBackend::DrawEmpty(int width, int height, Color color) {
    _impl->hasView = false;
    if (_impl->ready) _impl->FreeRetiredUiTextures();
    glViewport(_impl->originX, _impl->originY, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws in a fixed order: clear, sky, opaque batches, then the transparent steps as sorted by
// DrawList::Finish. The view's matrix is kept for world-space canvases drawn later in the frame.
void GlBackend::Draw(const DrawList& list) {
    Impl& s = *_impl;
    if (!s.ready) return;
    const auto& view = list.GetView();
    s.hasView = true;
    s.viewProjection = view.viewProjection;
    s.FreeRetiredUiTextures();
    glViewport(s.originX, s.originY, view.width, view.height);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Depth-only clearing keeps the colours already there. For a gradient the black is then
    // covered by the sky.
    Color clear = list.Clear() == CameraClear::SolidColor ? list.ClearColor() : Color::Black;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(list.Clear() == CameraClear::DepthOnly ? GL_DEPTH_BUFFER_BIT
                                                   : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (list.Clear() == CameraClear::Gradient) {
        // The sky neither tests nor writes depth, so everything drawn afterwards appears in front
        // of it.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(s.sky.id);
        SetColor3(s.sky.U("u_top"), list.GradientTop());
        SetColor3(s.sky.U("u_bottom"), list.GradientBottom());
        glBindVertexArray(s.emptyVao);
        // Three vertices without any attribute data: the sky's vertex shader has to make the
        // positions itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    s.UseLit(list);
    for (const auto& batch : list.Opaque())
        s.DrawBatch(batch);

    // Transparent: blended, depth-tested against the opaque scene but not written.
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // All dynamic geometry is uploaded once, and each batch below draws its own range of the index
    // buffer.
    if (!list.DynamicVertices().empty()) {
        glBindVertexArray(s.dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.DynamicVertices().size() * sizeof(DrawList::DynamicVertex)),
                     list.DynamicVertices().data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynamicEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.DynamicIndices().size() * sizeof(uint32_t)),
                     list.DynamicIndices().data(), GL_STREAM_DRAW);
    }
    // Starts as Lit since UseLit ran for the opaque pass. Program and culling change only when the
    // kind of step changes, which saves work in runs of the same kind.
    enum class Current { None, Lit, Dynamic } current = Current::Lit;
    for (const auto& item : list.TransparentOrder()) {
        if (!item.dynamic) {
            if (current != Current::Lit) {
                s.UseLit(list);
                glEnable(GL_CULL_FACE);
                current = Current::Lit;
            }
            s.DrawBatch(list.TransparentMeshes()[item.index]);
            continue;
        }
        if (current != Current::Dynamic) {
            glUseProgram(s.dynamic.id);
            glUniformMatrix4fv(s.dynamic.U("u_viewProjection"), 1, GL_FALSE,
                               glm::value_ptr(view.viewProjection));
            glUniform1i(s.dynamic.U("u_texture"), 0);
            // Lines, particles and sprites are drawn whichever way their triangles wind.
            glDisable(GL_CULL_FACE);
            current = Current::Dynamic;
        }
        const auto& batch = list.Dynamic()[item.index];
        // The shader receives the enumerator's number, so the order of DrawList::Shading must
        // agree with it.
        glUniform1i(s.dynamic.U("u_shading"), static_cast<int>(batch.shading));
        if (batch.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, s.TextureFor(batch.texture));
        }
        // Bound for each batch, as a mesh drawn in between leaves its own vertex array bound.
        glBindVertexArray(s.dynamicVao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(sizeof(uint32_t) * batch.firstIndex));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Looking through the caches on every 120th drawn frame keeps the cost low; GPU copies of
    // released meshes and textures may linger until then.
    if (++s.frame % 120 == 0) s.Prune();
}

// Draws one canvas over what is already in the target, without depth testing, so later canvases
// and commands cover earlier ones. Uses the viewport left by Draw or DrawEmpty and must follow one
// of them in the frame.
void GlBackend::DrawCanvas(const UiDrawList& list) {
    Impl& s = *_impl;
    if (!s.ready || list.mesh.Empty()) return;
    Matrix4 transform = s.viewProjection;
    if (list.screenSpace) {
        // Pixels to clip space; depth is flattened, canvases are ordered by draw order alone.
        transform =
            glm::ortho(0.0f, std::max(list.screenSize.x, 1.0f), 0.0f, std::max(list.screenSize.y, 1.0f));
        // With this factor at zero a vertex's z no longer matters and cannot push it outside the
        // clip range.
        transform[2][2] = 0.0f;
    } else if (!s.hasView) {
        return; // a world-space canvas needs the scene's camera
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE); // mirrored or back-facing canvases still show
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.ui.id);
    glUniformMatrix4fv(s.ui.U("u_transform"), 1, GL_FALSE, glm::value_ptr(transform));
    glUniform1i(s.ui.U("u_texture"), 0);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.mesh.vertices.size() * sizeof(UiVertex)),
                 list.mesh.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.mesh.indices.size() * sizeof(uint32_t)),
                 list.mesh.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const size_t indices = list.mesh.indices.size();
    for (const UiDrawCommand& cmd : list.commands) {
        // Ranges are cut to the uploaded indices, so GL never reads past the buffer: with 100
        // indices, a command of 30 from 90 draws 10.
        if (cmd.firstIndex >= indices) continue;
        size_t count = std::min<size_t>(cmd.indexCount, indices - cmd.firstIndex);
        glBindTexture(GL_TEXTURE_2D, s.UiTextureFor(cmd.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(sizeof(uint32_t) * cmd.firstIndex));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Waits until the GPU has completed all commands issued so far.
void GlBackend::Finish() { glFinish(); }

// Reads a block of the framebuffer starting at its bottom-left corner. Sizes of zero or less give
// an empty image, before the casts to size_t could turn a negative into a huge number.
Image GlBackend::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Every fourth byte, from 3, is alpha. It is set to full so that whatever blending left there
    // does not make the image see-through.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // GL returns the bottom row first.
    return Image::FromBottomUp(width, height, rgba.data());
}

} // namespace engine
