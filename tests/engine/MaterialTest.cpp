#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

using namespace engine;

TEST(Material, SharedMaterialChangesReachEveryRendererButInstancesStayPrivate) {
  TestHost host;
  auto skin = Materials::Register("Skin", Color(1, 0.8f, 0.7f));
  auto mesh = MeshBuilder::Sphere();
  auto& a = GameObject::Create("A").AddComponent<MeshRenderer>(mesh, Materials::Get("Skin"));
  auto& b = GameObject::Create("B").AddComponent<MeshRenderer>(mesh, Materials::Get("Skin"));
  EXPECT_EQ(a.sharedMaterial(), skin);

  skin->color = Color(0.3f, 0.2f, 0.1f);
  EXPECT_EQ(b.sharedMaterial()->color, Color(0.3f, 0.2f, 0.1f));

  // The first call to material() copies the shared one and puts the copy in a's slot; b goes on
  // drawing skin, which is why the white set below must not reach it.
  MaterialPtr own = a.material();
  EXPECT_NE(own, skin);
  EXPECT_EQ(own->name, "Skin (Instance)");
  own->color = Color::White();
  EXPECT_EQ(skin->color, Color(0.3f, 0.2f, 0.1f));
  EXPECT_EQ(a.material(), own) << "the copy is made once";
  EXPECT_EQ(a.sharedMaterial(), own) << "the renderer now draws its copy";

  // Swapping slots that hold a given material (what a skin change does).
  auto black = Materials::Register("SkinBlack", Color(0.3f, 0.2f, 0.15f));
  // Skin sits in slots 0 and 2 with another material between, so the swap has to find both and
  // leave the middle one alone.
  std::vector<MaterialPtr> slots = {skin, Materials::Register("Hair", Color::Black()), skin};
  b.set_sharedMaterials(slots);
  // auto makes this a separate list, so the renderer changes only when the list is handed back.
  auto swapped = b.sharedMaterials();
  for (auto& m : swapped)
    if (m == skin) m = black;
  b.set_sharedMaterials(swapped);
  EXPECT_EQ(b.sharedMaterials()[0], black);
  EXPECT_EQ(b.sharedMaterials()[1]->name, "Hair");
  EXPECT_EQ(b.sharedMaterials()[2], black);
}

TEST(Material, UnknownNamesGetTheMissingMaterialWithOneWarning) {
  TestHost host;
  auto first = Materials::Get("Nope");
  // The second lookup must return the same object and log nothing more, hence the count of 1
  // below.
  auto again = Materials::Get("Nope");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first->color, Color(1, 0, 1, 1));
  EXPECT_EQ(host.log().CountContaining("Material \"Nope\" is not registered"), 1);
  EXPECT_EQ(Materials::Find("Other"), nullptr);
  // Each run has its own library.
  Materials::Register("Gold", Color(1, 0.8f, 0));
  EXPECT_TRUE(Materials::Library().Contains("Gold"));
}

TEST(Material, TransparentMaterialsAndAlpha) {
  auto glass = Material::CreateTransparent("Glass", Color(1, 1, 1, 0.3f));
  EXPECT_TRUE(glass->isTransparent());
  EXPECT_FLOAT_EQ(glass->alpha(), 0.3f);
  auto copy = glass->Instantiate();
  copy->set_alpha(0.9f);
  EXPECT_FLOAT_EQ(glass->alpha(), 0.3f);
  // The copy stays transparent although its alpha was raised from 0.3 to 0.9.
  EXPECT_TRUE(copy->isTransparent());
}
