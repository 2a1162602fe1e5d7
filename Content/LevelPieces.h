// Pieces the forest, town, cave and charging-area levels share, built on the scene
// kit: the enemies with everything their behaviours look up, speech bubbles,
// checkpoints and the worm's boss bar.
#pragma once

#include <string>

#include "objects/GameObject.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

// Enemies stand and fall under gravity on bodies of their own: a solid collider on
// the enemies' ground layer meets the level's ground and walls (and drops through
// the one-way platforms with the hero), and a trigger on the enemy layer meets the
// hero, so they never block the hero's way: it walks through them and they hurt it
// on contact. Their sprites draw with the flash shader.

// A bat flying at (x, y) under its own "BatProxy" (which goes with it when it
// dies; the proxy's circle sets the bat's idle radius): "BatAI" after
// "PrimativeEnemy", an AiController, the bat's sheets, a body, a sound source and
// an "AlertRadius" trigger circle of that radius. Place it over ground it can
// dive at: it falls there when it dies.
Quorvane::GameObject& Bat(SceneKit& kit, float x, float y, float alertRadius = 700.0f);

// A goblin under its own "GoblinProxy" (or "GoblinProxy_" for the ice variant)
// that walks between "Point_1" at x0 and "Point_2" at x1 on ground whose top is
// groundY, starting at x: "GoblinAI" after "PrimativeEnemy", an AiController, the
// goblin's sheets, a body, a sound source, an "AlertRadius" trigger circle and a
// "Flocker" child whose trigger circle finds its flock-mates. rallies: how many
// reinforcement packs it may call.
Quorvane::GameObject& Goblin(SceneKit& kit, float x, float x0, float x1, float groundY, bool ice = false,
                             int rallies = 0);

// A charger standing on ground whose top is groundY at x, facing -x:
// "ChargerAi" after "PrimativeEnemy" (whose values it reads at its start), an
// AiController, its sheets, a body and a sound source.
Quorvane::GameObject& Charger(SceneKit& kit, float x, float groundY, float alertDistance = 700.0f);

// A speech bubble whose trigger (w x h centred at x, y) fades in the bubble and
// its content when the hero walks in: the bubble is the picture of its lines
// (lines, drawn from the game's font in its upper half, "Speech_Jump.png"), the
// content, in its lower half, the picture of the key they name ("Key_Jump.png").
Quorvane::GameObject& SpeechBubble(SceneKit& kit, float x, float y, float w, float h, const std::string& lines,
                                   const std::string& key);

// A checkpoint standing on ground whose top is groundY at x: its trigger, the
// totem sprite, and the children "Ring_Glow" (the ring shader), "Particles",
// "GlyphRed" and "GlyphBlue".
Quorvane::GameObject& CheckPointAt(SceneKit& kit, float x, float groundY);

// A pillar standing on ground whose top is groundY at x that the hero's force
// blast topples to the right (+x, the way its behaviour turns it) onto the stone
// "PillarStone" (tag "PillarStopper") whose left face stands at stopperX: the
// base "PillarBase" carries the body that turns about the pillar's foot; its
// child "FallingPillar" (tags "Interactable" and "BlastInteractable") the sprite,
// the solid box and the behaviour, on a kinematic body (it goes where its base
// turns it and meets the static stone, which a static body would not). height:
// the pillar's.
Quorvane::GameObject& ToppledPillar(SceneKit& kit, float x, float groundY, float stopperX, float height = 500.0f);

// The boss bar "BossUI" under the interface camera, for the worm, with "B_Health" (the bar,
// drawn with "Health Bar"), "B_UI_BG" (its frame) and "B_Name" (the boss's name),
// each hidden behind a fader that "FadeHealth" runs.
Quorvane::GameObject& WormBossBar(SceneKit& kit, Quorvane::GameObject& uiCamera, const std::string& bossName);

// An ice pillar standing on ground whose top is groundY at x (160 x 500, a solid
// block): the hero's hits only shake it (tag "Interactable"), an enemy running
// into it shatters it; its child "IceShatter" holds the shatter's particles.
// chargeBreaks: also tagged "WormChargeInteractable", a prop on the worm's way.
Quorvane::GameObject& IcePillarAt(SceneKit& kit, float x, float groundY, bool chargeBreaks = false);

// A floor whose top is top from x0 to x1, solid down to bottom, in boxes at most
// 400 thick, every face without friction: the hero that jumps into a floor's side,
// still pushing, slides down it instead of sticking to it.
Quorvane::GameObject& SlabFloor(SceneKit& kit, const char* name, float x0, float x1, float top, float bottom,
                                const std::string& tiles);

// A block on a floor whose top is floorTop, from x0 to x1 with its top at topY;
// its faces are walls without friction, so that the hero jumping up along one
// slides instead of sticking to it.
void SlideBlock(SceneKit& kit, const char* name, float x0, float x1, float floorTop, float topY,
                const std::string& tiles);

// A floor from x0 to x1 with a pit 300 deep from p0 to p1 (frictionless sides).
void SlideFloorWithPit(SceneKit& kit, const char* name, float x0, float x1, float top, float p0, float p1,
                       const std::string& tiles);

} // namespace QuorvaneTest
