/*
 * Builds each primitive mesh and checks its size, unit normals and triangle winding, then feeds a
 * mesh bad indices and ranges. One table drives the shape checks, and its convex flag decides how
 * the outward direction of a triangle is found.
 */
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 min, max;
    bool convex;
};

} // namespace

TEST(PrimitivesTest, ClosedOutwardFacingMeshesOfTheRightSize) {
    const Shape shapes[] = {
        {"cube", [] { return Primitives::Cube(2.0f); }, Vector3(-1), Vector3(1), true},
        {"rounded box",
         [] {
             return Primitives::RoundedBox({2, 1, 4}, 0.25f, 3);
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2},
         true},
        {"sphere", [] { return Primitives::Sphere(0.5f); }, Vector3(-0.5f), Vector3(0.5f), true},
        {"capsule",
         [] { return Primitives::Capsule(0.5f, 2.0f); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true},
        {"cylinder",
         [] { return Primitives::Cylinder(0.5f, 2.0f); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true},
        {"cone",
         [] { return Primitives::Cone(0.5f, 1.0f); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true},
        {"plane", [] { return Primitives::Plane(3.0f, 2); }, {-1.5f, 0, -1.5f}, {1.5f, 0, 1.5f}, false},
        {"torus",
         [] { return Primitives::Torus(0.5f, 0.1f); },
         {-0.6f, -0.1f, -0.6f},
         {0.6f, 0.1f, 0.6f},
         false},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        auto mesh = s.make();
        ASSERT_GT(mesh->Indices().size(), 0u);
        EXPECT_EQ(mesh->Indices().size() % 3, 0u);
        for (int a = 0; a < 3; ++a) {
            // The tolerance leaves room for round shapes built from flat pieces, whose vertices
            // may stop just short of the ideal size.
            EXPECT_NEAR(mesh->BoundsMin()[a], s.min[a], 0.02f);
            EXPECT_NEAR(mesh->BoundsMax()[a], s.max[a], 0.02f);
        }
        for (const Vertex& v : mesh->Vertices())
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);

        // Seen from outside, every triangle runs counter-clockwise: in this left-handed
        // frame its cross product points into the shape.
        const auto& vs = mesh->Vertices();
        const auto& is = mesh->Indices();
        int wrong = 0;
        for (size_t i = 0; i < is.size(); i += 3) {
            Vector3 a = vs[is[i]].position, b = vs[is[i + 1]].position, c = vs[is[i + 2]].position;
            Vector3 face = glm::cross(b - a, c - a);
            // A triangle with almost no area has no usable direction, so it is skipped.
            if (glm::length(face) < 1e-8f) continue;
            // In a convex shape, the way from the centre to the triangle points outward. That
            // fails on the inner side of a torus, and on a plane it lies within the surface and
            // gives a product of 0, so those use a vertex normal.
            Vector3 outward = s.convex ? (a + b + c) / 3.0f - mesh->BoundsCenter() : vs[is[i]].normal;
            if (glm::dot(face, outward) >= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // Asking twice for one name gives the same mesh object; an unknown name gives null.
    EXPECT_EQ(Primitives::Shared("Cube"), Primitives::Shared("Cube"));
    EXPECT_EQ(Primitives::Shared("Dodecahedron"), nullptr);
}

TEST(PrimitivesTest, MalformedGeometryIsDroppedNotDrawn) {
    Mesh mesh("bad");
    // Of eight indices, 0 1 2 is kept, 0 1 7 names a vertex beyond the three, and the last two do
    // not fill a triangle.
    mesh.Set({{}, {}, {}}, {0, 1, 2, 0, 1, 7, 0, 1});
    EXPECT_EQ(mesh.Indices(), (std::vector<uint32_t>{0, 1, 2}));
    // The second range starts where the three remaining indices end. Its entry stays in the list,
    // with a count of 0.
    mesh.SetSubMeshes({{0, 3}, {3, 30}});
    EXPECT_EQ(mesh.SubMeshes()[1].indexCount, 0u);
}
