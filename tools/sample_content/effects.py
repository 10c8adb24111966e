"""The sample's effects in res/fx: a crate's flash, a material control effect whose colour starts white (twice the
crate's own colour, lit.ps) for two seconds and falls back to half grey (its own) over the third; a fountain of sparks, a cone of additive particles that rise and fall back
under gravity, with two glowing trails circling it on circle tracks (a plain one and an extended one whose sections drift up), the soft round picture each spark draws
(ImageMagick's radial gradient) and the streak the trail stretches along its length."""
import os
import subprocess

FOUNTAIN = """<?xml version="1.0" encoding="utf-8"?>
<Effect Name="fountain" FxLifeSpan="100000">
  <ParticleSystem Name="sparks" FxLifeSpan="100000" Texture="fx/spark.png" BlendMode="2" EmissionLifeSpan="100000"
                  EmissionType="3" PlaneDir="0,1,0" EmissionHight="3" Inside="true" EmitEven="true"
                  ParticlesPerSecond="120" MinSpriteLifespan="1.2" MaxSpriteLifespan="1.8"
                  MinSpriteVelocity="4" MaxSpriteVelocity="6" Gravity="-6" MinRadius="0.12" MaxRadius="0.2"
                  HWRatio="1">
    <EmissionRadiusFrame><Key Time="0" Value="0.5"/></EmissionRadiusFrame>
    <SpriteScaleFrame><Key Time="0" Value="1"/><Key Time="1" Value="0.4"/></SpriteScaleFrame>
    <ColorFramePar><Key Time="0" Value="255,255,240,160"/><Key Time="0.6" Value="255,255,140,40"/><Key Time="1" Value="0,180,40,20"/></ColorFramePar>
  </ParticleSystem>
  <PolyTube Name="ring" FxLifeSpan="100000" Texture="fx/streak.png" BlendMode="2" TrailWidth="0.35"
            TrailLength="8" SectionLifespan="0.9" NodeLen="0.15" ColorStyle="2" MidIntrpSum="1" TrackType="2">
    <TrackCircle AxesDir="0,1,0" TimeLen="1.5" Radius="1.6"/>
    <ColorFrame><Key Time="0" Value="120,220,255,255"/><Key Time="1" Value="40,60,255,0"/></ColorFrame>
    <DistFrame><Key Time="0" Value="0"/></DistFrame>
  </PolyTube>
  <PolyTubeEx Name="swirl" FxLifeSpan="100000" Texture="fx/streak.png" BlendMode="2" Width="0.3" SectionLifespan="1.2"
              SectionMaxLen="0.3" ColorStyle="2" WindStrength="0,-0.8,0" TrackType="2">
    <TrackCircle AxesDir="0,1,0" TimeLen="2.5" StartAngle="180" EndAngle="540" Radius="2.4"/>
    <ColorFrame><Key Time="0" Value="255,200,90,255"/><Key Time="1" Value="255,60,20,0"/></ColorFrame>
  </PolyTubeEx>
</Effect>
"""

FLASH = """<?xml version="1.0" encoding="utf-8"?>
<Effect Name="flash" FxLifeSpan="3">
  <MtlCtrl Name="flash" FxLifeSpan="3">
    <ColorFrame><Key Time="0" Value="255,255,255,255"/><Key Time="0.67" Value="255,255,255,255"/><Key Time="1" Value="255,128,128,128"/></ColorFrame>
  </MtlCtrl>
</Effect>
"""


def write_effects(out):
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'flash.sfx'), 'w') as f:
        f.write(FLASH)
    with open(os.path.join(out, 'fountain.sfx'), 'w') as f:
        f.write(FOUNTAIN)
    subprocess.run(['convert', '-size', '32x32', 'radial-gradient:white-black', '-alpha', 'copy', '-depth', '8',
                    '-strip', os.path.join(out, 'spark.png')], check=True)
    # Bright along the middle of the ribbon, fading to its edges.
    subprocess.run(['convert', '-size', '16x64', 'gradient:black-white', '(', '+clone', '-flip', ')', '-append',
                    '-resize', '64x32!', '-alpha', 'copy', '-depth', '8', '-strip', os.path.join(out, 'streak.png')],
                   check=True)
