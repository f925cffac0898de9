"""Small helpers for writing UI objects of scene and template files (RectTransform, Text, Image,
Button with its bindings)."""

def rect(anchor=(0.5,0.5), pos=(0,0), size=(100,100), pivot=None, anchorMax=None):
    r={"anchorMin":list(anchor),"anchorMax":list(anchorMax or anchor),"anchoredPosition":list(pos),"sizeDelta":list(size)}
    if pivot: r["pivot"]=list(pivot)
    return r
def stretch():
    return {"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}
def text(s,size=28,color=(1,1,1,1),align=None):
    t={"text":s,"fontSize":size,"color":list(color),"raycastTarget":False}
    if align: t["alignment"]=align
    return t
def label(name,s,size=28,r=None,color=(1,1,1,1),align=None):
    return {"name":name,"components":{"RectTransform":r or stretch(),"Text":text(s,size,color,align)}}
def button(name,caption,r,color=(0.16,0.2,0.28,0.9),sprite="",size=26,comps=None,onClick=None,onPress=None,onRelease=None,key=None,active=True,trace=False):
    b={}
    if onClick: b["onClick"]=onClick
    if onPress: b["onPress"]=onPress
    if onRelease: b["onRelease"]=onRelease
    if key: b["key"]=key
    img={"color":list(color)}
    if sprite: img["sprite"]=sprite
    c={"RectTransform":r,"Image":img,"Button":b}
    if comps: c.update(comps)
    o={"name":name}
    if not active: o["active"]=False
    if trace: o["trace"]=True
    o["components"]=c
    if caption: o["children"]=[label("Label",caption,size)]
    return o
def bind(target,handler,component=None,arg=None):
    b={"target":target}
    if component: b["component"]=component
    b["handler"]=handler
    if arg is not None: b["arg"]=arg
    return b
